#include "FocusMarkup.h"

#include "platform/ImageCanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>

namespace lumaveil {

QImage FocusMarkup::renderFocus(const QImage& base, const std::vector<QRectF>& rects) {
    // Everything but the holes is simply dimmed, so dim the whole copy in one pass and run the real
    // even-odd fill only where a hole can reach: painting a whole 4096 x 4096 path costs several times more.
    const QColor dim = QColor::fromRgbF(0, 0, 0, float(dimAlpha));
    QImage canvas = platform::ImageCanvas::copyWithOverlay(base, dim);
    if (canvas.isNull()) return {};

    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(QRectF(QPointF(0, 0), QSizeF(canvas.size())));
    QRegion reach;
    for (const QRectF& rect : rects) {
        const QRectF hole = rect.adjusted(-holeOutset, -holeOutset, holeOutset, holeOutset);
        const double radius = std::min(holeRadius, std::min(hole.width(), hole.height()) / 2);
        path.addRoundedRect(hole, radius, radius);
        reach += hole.toAlignedRect();
    }
    reach &= canvas.rect();
    if (reach.isEmpty()) return canvas;

    // Inside the reach start again from the base and fill once, so overlapping holes are dimmed once more
    // and never twice over.
    QImage source = base;
    source.setDevicePixelRatio(1.0);  // the reach is in pixels
    {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : reach) painter.drawImage(r.topLeft(), source, r);
    }
    QPainter painter(&canvas);
    painter.setClipRegion(reach);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, dim);
    return canvas;
}

}  // namespace lumaveil
