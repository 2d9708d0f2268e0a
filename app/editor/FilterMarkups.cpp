#include "FilterMarkups.h"

#include "platform/ImageCanvas.h"

#include "platform/ImageFilters.h"

#include <QPainter>

#include <cmath>

namespace lumaveil {

namespace {

QRectF clippedBox(const QRectF& box, const QSize& imageSize) {
    return box.normalized().intersected(QRectF(QPointF(0, 0), QSizeF(imageSize)));
}

}  // namespace

QRect FilterMarkups::cropRect(const QRectF& box, const QSize& imageSize) {
    const QRectF clipped = clippedBox(box, imageSize);
    if (clipped.isEmpty()) return {};
    const int left = int(std::floor(clipped.left()));
    const int top = int(std::floor(clipped.top()));
    const int right = int(std::ceil(clipped.right()));
    const int bottom = int(std::ceil(clipped.bottom()));
    return QRect(left, top, right - left, bottom - top);
}

QPoint FilterMarkups::patchOrigin(const QRectF& box, const QSize& imageSize, const QSize& patchSize) {
    // Centred on the part of the box inside the image: centring on the whole box would shift the patch off
    // the pixels it came from when the box crosses the image's edge.
    const QRectF clipped = clippedBox(box, imageSize);
    const double x = clipped.center().x() - patchSize.width() / 2.0 - 1;
    const double y = clipped.center().y() - patchSize.height() / 2.0;
    return QPoint(int(std::floor(x + 0.5)), int(std::floor(y + 0.5)));
}

QImage FilterMarkups::apply(const QImage& image, const QRectF& box, const Filter& filter) {
    if (image.isNull()) return {};
    const QRect crop = cropRect(box, image.size());
    if (crop.isEmpty()) return {};
    const QImage patch = filter(image.copy(crop));
    if (patch.isNull()) return {};

    QImage canvas = platform::ImageCanvas::copyForDrawing(image);
    if (canvas.isNull()) return {};
    QPainter painter(&canvas);
    painter.drawImage(patchOrigin(box, image.size(), patch.size()), patch);
    return canvas;
}

QImage FilterMarkups::blur(const QImage& image, const QRectF& box, int radius) {
    return apply(image, box, [radius](const QImage& patch) { return platform::ImageFilters::gaussianBlur(patch, radius); });
}

QImage FilterMarkups::pixelate(const QImage& image, const QRectF& box) {
    return apply(image, box, [](const QImage& patch) { return platform::ImageFilters::pixellate(patch, pixellateScale); });
}

QImage FilterMarkups::invert(const QImage& image, const QRectF& box) {
    return apply(image, box, [](const QImage& patch) { return platform::ImageFilters::colorInvert(patch); });
}

}  // namespace lumaveil
