#include "platform/ImageCanvas.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr QImage::Format canvasFormat = QImage::Format_ARGB32_Premultiplied;
constexpr size_t hugePage = 2 << 20;

void freeBuffer(void* buffer) { std::free(buffer); }

// RGB32 keeps 0xff in the alpha byte, so its pixels already are opaque premultiplied ARGB.
bool copiesBitForBit(QImage::Format format) { return format == canvasFormat || format == QImage::Format_RGB32; }

}  // namespace

QImage ImageCanvas::copyForDrawing(const QImage& image) {
    if (image.isNull()) return {};
    const QImage source = copiesBitForBit(image.format()) ? image : image.convertToFormat(canvasFormat);
    if (source.isNull()) return {};
    const qsizetype rowBytes = qsizetype(source.width()) * 4;
    const qsizetype bytes = rowBytes * source.height();

    if (bytes < hugePageThreshold) {
        QImage copy = source.convertToFormat(canvasFormat);
        copy.detach();
        copy.setDevicePixelRatio(1.0);
        return copy;
    }

    const size_t rounded = (size_t(bytes) + hugePage - 1) / hugePage * hugePage;
    void* buffer = std::aligned_alloc(hugePage, rounded);
    if (!buffer) return {};
    madvise(buffer, rounded, MADV_HUGEPAGE);  // advice only: without huge pages the copy is just slower
    auto* pixels = static_cast<uchar*>(buffer);
    if (source.bytesPerLine() == rowBytes) {
        std::memcpy(pixels, source.constBits(), size_t(bytes));
    } else {
        for (int y = 0; y < source.height(); ++y)
            std::memcpy(pixels + y * rowBytes, source.constScanLine(y), size_t(rowBytes));
    }
    QImage canvas(pixels, source.width(), source.height(), rowBytes, canvasFormat, freeBuffer, buffer);
    canvas.setDevicePixelRatio(1.0);
    return canvas;
}

}  // namespace platform
