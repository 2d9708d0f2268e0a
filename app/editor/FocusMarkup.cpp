#include "FocusMarkup.h"

#include "platform/ImageCanvas.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace lumaveil {

QImage FocusMarkup::renderFocus(const QImage& base, const std::vector<QRectF>& rects) {
    QImage canvas = platform::ImageCanvas::copyForDrawing(base);
    if (canvas.isNull()) return {};

    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(QRectF(QPointF(0, 0), QSizeF(canvas.size())));
    for (const QRectF& rect : rects) {
        const QRectF hole = rect.adjusted(-holeOutset, -holeOutset, holeOutset, holeOutset);
        const double radius = std::min(holeRadius, std::min(hole.width(), hole.height()) / 2);
        path.addRoundedRect(hole, radius, radius);
    }
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, QColor::fromRgbF(0, 0, 0, float(dimAlpha)));
    return canvas;
}

}  // namespace lumaveil
