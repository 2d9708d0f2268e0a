#include "Grayscale.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>
#include <future>
#include <vector>

namespace platform {
namespace {
// Qt converts a picture of more pixels than this over its shared GUI thread pool, which the window's
// paints wait on too; a smaller one it converts on the calling thread.
constexpr qsizetype kInlinePixels = 2 * 65536 - 1;
// Threads of our own a large picture's bands are spread over.
constexpr int kBandThreads = 4;

QImage grayOf(const QImage& image) {
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_Grayscale8);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    return flat.convertToFormat(QImage::Format_Grayscale8);
}

// Formats whose rows stand alone (no colour table to carry over to a band).
bool bandable(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return true;
    default:
        return false;
    }
}
}  // namespace

QImage toGray(const QImage& image) {
    const qsizetype pixels = qsizetype(image.width()) * image.height();
    if (pixels <= kInlinePixels || !bandable(image.format())) return grayOf(image);
    // In bands small enough that Qt converts each where it is asked, on threads of our own.
    const int rows = std::max(1, int(kInlinePixels / image.width()));
    QImage gray(image.size(), QImage::Format_Grayscale8);
    if (gray.isNull()) return {};
    auto convert = [&](int first, int step) {
        for (int y = first * rows; y < image.height(); y += step * rows) {
            const int height = std::min(rows, image.height() - y);
            QImage band(image.constScanLine(y), image.width(), height, image.bytesPerLine(), image.format());
            band.setColorSpace(image.colorSpace());
            const QImage bandGray = grayOf(band);
            for (int r = 0; r < height; ++r)
                std::copy_n(bandGray.constScanLine(r), image.width(), gray.scanLine(y + r));
        }
    };
    std::vector<std::future<void>> bands;
    for (int t = 1; t < kBandThreads; ++t) bands.push_back(std::async(std::launch::async, convert, t, kBandThreads));
    convert(0, kBandThreads);
    for (auto& b : bands) b.get();
    return gray;
}

}  // namespace platform
