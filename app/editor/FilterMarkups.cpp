#include "FilterMarkups.h"

#include "platform/ImageCanvas.h"

#include "platform/ImageFilters.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lumaveil {

namespace {

QRectF clippedBox(const QRectF& box, const QSize& imageSize) {
    return box.normalized().intersected(QRectF(QPointF(0, 0), QSizeF(imageSize)));
}

// A blurred patch of a partly transparent image would let whatever lies under the saved image show through
// its thin parts; it is laid on its own mean colour, opaque, so every pixel of the box is covered.
QImage onOpaqueBacking(const QImage& patch) {
    double r = 0, g = 0, b = 0, a = 0;
    for (int y = 0; y < patch.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(patch.constScanLine(y));
        for (int x = 0; x < patch.width(); ++x) {
            r += qRed(row[x]);
            g += qGreen(row[x]);
            b += qBlue(row[x]);
            a += qAlpha(row[x]);
        }
    }
    // Premultiplied sums: dividing by the summed coverage gives the straight mean colour.
    const QColor backing = a > 0 ? QColor(int(std::lround(255 * r / a)), int(std::lround(255 * g / a)), int(std::lround(255 * b / a)))
                                 : QColor(Qt::white);
    QImage opaque = platform::ImageCanvas::allocate(patch.size());
    if (opaque.isNull()) return {};
    opaque.fill(backing);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, patch);
    return opaque;
}

// How many times taller than a reference word the box is; the filters' strengths scale by it.
double textScale(const QRectF& box) {
    // Past any image we keep the strength stops mattering; the bound keeps the cell size a sane int.
    constexpr double tallest = 1 << 16;
    const double height = std::abs(box.height());
    return std::isfinite(height) ? std::min(height, tallest) / FilterMarkups::referenceBoxHeight : 1.0;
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
    const QRect crop = cropRect(box, imageSize);
    if (patchSize == crop.size()) return crop.topLeft();
    const QRectF clipped = clippedBox(box, imageSize);
    const double x = clipped.center().x() - patchSize.width() / 2.0;
    const double y = clipped.center().y() - patchSize.height() / 2.0;
    return QPoint(int(std::floor(x + 0.5)), int(std::floor(y + 0.5)));
}

QImage FilterMarkups::apply(const QImage& image, const QRectF& box, const Filter& filter) {
    if (image.isNull()) return {};
    const QRect crop = cropRect(box, image.size());
    if (crop.isEmpty()) return {};
    const QImage patch = filter(image.copy(crop));
    if (patch.isNull()) return {};
    return replacePixels(image, patchOrigin(box, image.size(), patch.size()), patch);
}

QImage FilterMarkups::replacePixels(const QImage& image, QPoint origin, const QImage& patch) {
    QImage canvas = platform::ImageCanvas::copyForDrawing(image);
    if (canvas.isNull()) return {};
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(origin, patch);
    return canvas;
}

QRectF FilterMarkups::hidingBox(const QRectF& box) {
    const QRectF b = box.normalized();
    const double least = minHidingAspect * b.height();
    // An empty box stays empty: there is nothing to hide.
    if (!(b.width() > 0 && b.width() < least)) return box;
    return {b.center().x() - least / 2, b.y(), least, b.height()};
}

double FilterMarkups::scaledBlurRadius(int radius, const QRectF& box) {
    return std::max(double(radius), radius * textScale(box));
}

int FilterMarkups::scaledPixellateScale(const QRectF& box) {
    return std::max(pixellateScale, int(std::lround(pixellateScale * textScale(box))));
}

QImage FilterMarkups::blur(const QImage& image, const QRectF& wordBox, int radius) {
    if (image.isNull()) return {};
    const QRectF box = hidingBox(wordBox);
    const QRect crop = cropRect(box, image.size());
    if (crop.isEmpty()) return {};
    QImage patch = platform::ImageFilters::gaussianBlurArea(image, crop, scaledBlurRadius(radius, box));
    if (patch.isNull()) return {};
    patch = onOpaqueBacking(patch);
    if (patch.isNull()) return {};
    return replacePixels(image, crop.topLeft(), patch);
}

QImage FilterMarkups::pixelate(const QImage& image, const QRectF& wordBox) {
    if (image.isNull()) return {};
    const QRectF box = hidingBox(wordBox);
    const QRect crop = cropRect(box, image.size());
    if (crop.isEmpty()) return {};
    const int scale = scaledPixellateScale(box);
    // Cell edges at centre - scale / 2 + k * scale: the box's middle is a cell's middle.
    const QPointF centre = clippedBox(box, image.size()).center();
    const QPoint anchor(int(std::floor(centre.x() - scale / 2.0)), int(std::floor(centre.y() - scale / 2.0)));
    auto cellEdgeBefore = [scale](int v, int a) { return a + int(std::floor(double(v - a) / scale)) * scale; };
    const int left = cellEdgeBefore(crop.left(), anchor.x());
    const int top = cellEdgeBefore(crop.top(), anchor.y());
    const int right = cellEdgeBefore(crop.right(), anchor.x()) + scale;
    const int bottom = cellEdgeBefore(crop.bottom(), anchor.y()) + scale;
    // The whole cells under the box, clipped to the image: cells cut by its edges average their pixels inside.
    const QRect cells = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(image.rect());
    const QImage pixelated = platform::ImageFilters::pixellate(image.copy(cells), scale, anchor - cells.topLeft());
    if (pixelated.isNull()) return {};
    return replacePixels(image, crop.topLeft(), pixelated.copy(crop.translated(-cells.topLeft())));
}

QImage FilterMarkups::invert(const QImage& image, const QRectF& box) {
    return apply(image, box, [](const QImage& patch) { return platform::ImageFilters::colorInvert(patch); });
}

}  // namespace lumaveil
