#include "Grayscale.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>

namespace platform {
namespace {
// Qt converts a picture of more pixels than this over its shared GUI thread pool, which the window's
// paints wait on too; a smaller one it converts on the calling thread.
constexpr qsizetype kInlinePixels = 2 * 65536 - 1;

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
// `image` made `format` by `convert`, in bands small enough that Qt converts each on the calling
// thread. (Spread over four threads of our own, the bands held the window's paints up as much as
// Qt's pool did: they took the cores its threads wanted.)
QImage inBands(const QImage& image, QImage::Format format, QImage (*convert)(const QImage&, QImage::Format)) {
    const qsizetype pixels = qsizetype(image.width()) * image.height();
    if (pixels <= kInlinePixels || !bandable(image.format())) return convert(image, format);
    const int rows = std::max(1, int(kInlinePixels / image.width()));
    QImage out(image.size(), format);
    if (out.isNull()) return {};
    out.setColorSpace(image.colorSpace());
    const qsizetype rowBytes = qsizetype(out.bytesPerLine());
    for (int y = 0; y < image.height(); y += rows) {
        const int height = std::min(rows, image.height() - y);
        QImage band(image.constScanLine(y), image.width(), height, image.bytesPerLine(), image.format());
        band.setColorSpace(image.colorSpace());
        const QImage converted = convert(band, format);
        const qsizetype bytes = std::min(rowBytes, qsizetype(converted.bytesPerLine()));
        for (int r = 0; r < height; ++r) std::copy_n(converted.constScanLine(r), bytes, out.scanLine(y + r));
    }
    return out;
}
}  // namespace

QImage toGray(const QImage& image) {
    return inBands(image, QImage::Format_Grayscale8, [](const QImage& part, QImage::Format) { return grayOf(part); });
}

QImage convertedInBands(const QImage& image, QImage::Format format) {
    return inBands(image, format, [](const QImage& part, QImage::Format to) { return part.convertToFormat(to); });
}

}  // namespace platform
