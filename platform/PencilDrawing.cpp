/*
 * Computes a drawing's bounds and rasterizes a region of it by replaying every stroke, in order,
 * through a painter mapped from the region onto the pixel grid.
 */
#include "PencilDrawing.h"

#include <QPainter>

#include <cmath>

namespace platform {

QRectF PencilDrawing::bounds() const {
    QRectF united;
    // Uniting a null rectangle with another gives the other, so the first stroke's bounds seed the
    // union.
    for (const PencilStroke& stroke : strokes_) united = united.united(stroke.bounds());
    return united;
}

QImage PencilDrawing::image(const QRectF& rect, qreal scale) const {
    if (rect.isEmpty() || !(scale > 0)) return {};
    // Rounds up so partial pixels are kept. The 1e-6 stops float error from adding a pixel: 100
    // points at scale 2 gives 200 rather than 201, while 100.5 gives 201.
    const QSize size(int(std::ceil(rect.width() * scale - 1e-6)), int(std::ceil(rect.height() * scale - 1e-6)));
    return image(rect, size);
}

QImage PencilDrawing::image(const QRectF& rect, const QSize& pixelSize) const {
    if (rect.isEmpty() || pixelSize.isEmpty()) return {};
    QImage layer(pixelSize, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    // Scaling and then translating puts rect's top-left at pixel (0, 0).
    painter.scale(pixelSize.width() / rect.width(), pixelSize.height() / rect.height());
    painter.translate(-rect.topLeft());
    for (const PencilStroke& stroke : strokes_) stroke.render(painter);
    return layer;
}

}  // namespace platform
