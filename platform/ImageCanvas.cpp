#include "platform/ImageCanvas.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {

namespace {

constexpr QImage::Format canvasFormat = QImage::Format_ARGB32_Premultiplied;
constexpr size_t hugePage = 2 << 20;

// Freed canvases wait here for the next canvas of the same size. Handing memory back and mapping it
// anew costs page faults, and unmapping takes the process's memory-map lock, which stalls every
// other thread that touches fresh memory meanwhile (the history writer frees one canvas per markup).
class BufferPool {
public:
    static constexpr size_t maxIdleBytes = size_t(256) << 20;

    static BufferPool& shared() {
        static BufferPool* pool = new BufferPool;  // never destroyed: canvases may outlive static teardown
        return *pool;
    }

    void* take(size_t bytes) {
        {
            std::lock_guard lock(mutex_);
            for (auto it = idle_.begin(); it != idle_.end(); ++it) {
                if (it->bytes != bytes) continue;
                void* buffer = it->buffer;
                idleBytes_ -= bytes;
                idle_.erase(it);
                return buffer;
            }
        }
        void* buffer = std::aligned_alloc(hugePage, bytes);
        if (buffer) madvise(buffer, bytes, MADV_HUGEPAGE);  // advice only: without huge pages it's just slower
        return buffer;
    }

    void give(void* buffer, size_t bytes) {
        {
            std::lock_guard lock(mutex_);
            if (idleBytes_ + bytes <= maxIdleBytes) {
                idle_.push_back({buffer, bytes});
                idleBytes_ += bytes;
                return;
            }
        }
        std::free(buffer);
    }

private:
    struct Idle {
        void* buffer;
        size_t bytes;
    };
    std::mutex mutex_;
    std::vector<Idle> idle_;
    size_t idleBytes_ = 0;
};

struct PooledBuffer {
    void* buffer;
    size_t bytes;
};

void releaseBuffer(void* info) {
    auto* pooled = static_cast<PooledBuffer*>(info);
    BufferPool::shared().give(pooled->buffer, pooled->bytes);
    delete pooled;
}

// RGB32 keeps 0xff in the alpha byte, so its pixels already are opaque premultiplied ARGB.
bool isCanvasLayout(QImage::Format format) { return format == canvasFormat || format == QImage::Format_RGB32; }

QImage inCanvasLayout(const QImage& image) {
    return isCanvasLayout(image.format()) ? image : image.convertToFormat(canvasFormat);
}

// x x a / 255 on each byte of a premultiplied pixel, rounded exactly as QPainter's blending does.
inline quint32 byteMul(quint32 x, quint32 a) {
    quint32 rb = (x & 0xff00ff) * a;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 ag = ((x >> 8) & 0xff00ff) * a;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return ag | rb;
}

// One pass over a row; the AVX2 clone runs at memory speed, about three times the baseline build.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void overlayRow(const quint32* __restrict in, quint32* __restrict out, int width, quint32 colour, quint32 keep) {
    for (int x = 0; x < width; ++x) out[x] = colour + byteMul(in[x], keep);
}

}  // namespace

QImage ImageCanvas::allocate(QSize size) {
    if (size.isEmpty()) return {};
    const qsizetype rowBytes = qsizetype(size.width()) * 4;
    const qsizetype bytes = rowBytes * size.height();
    if (bytes < hugePageThreshold) {
        QImage small(size, canvasFormat);
        small.setDevicePixelRatio(1.0);
        return small;
    }
    const size_t rounded = (size_t(bytes) + hugePage - 1) / hugePage * hugePage;
    void* buffer = BufferPool::shared().take(rounded);
    if (!buffer) return {};
    QImage canvas(static_cast<uchar*>(buffer), size.width(), size.height(), rowBytes, canvasFormat, releaseBuffer,
                  new PooledBuffer{buffer, rounded});
    canvas.setDevicePixelRatio(1.0);
    return canvas;
}

QImage ImageCanvas::copyForDrawing(const QImage& image) {
    if (image.isNull()) return {};
    const QImage source = inCanvasLayout(image);
    QImage canvas = allocate(source.size());
    if (canvas.isNull()) return {};
    const size_t rowBytes = size_t(source.width()) * 4;
    for (int y = 0; y < source.height(); ++y) std::memcpy(canvas.scanLine(y), source.constScanLine(y), rowBytes);
    return canvas;
}

QImage ImageCanvas::copyWithOverlay(const QImage& image, const QColor& overlay) {
    if (image.isNull()) return {};
    const QImage source = inCanvasLayout(image);
    QImage canvas = allocate(source.size());
    if (canvas.isNull()) return {};
    const quint32 colour = qPremultiply(overlay.rgba());
    const quint32 keep = 255 - qAlpha(colour);
    const int w = source.width();
    for (int y = 0; y < source.height(); ++y)
        overlayRow(reinterpret_cast<const quint32*>(source.constScanLine(y)), reinterpret_cast<quint32*>(canvas.scanLine(y)),
                   w, colour, keep);
    return canvas;
}

}  // namespace platform
