/*
 * Renders the source pixmap into a transparent image. It fills the rounded shape in white there,
 * then draws the pixmap with SourceIn, so only pixels under the shape keep their colour. Any
 * border is stroked on top before the image is drawn back at the source's device offset. setShape
 * and setBorder store their value and request a repaint.
 */
#include "RoundedClipEffect.h"

#include <QPainter>

#include <algorithm>

namespace quaystone {

RoundedClipEffect::RoundedClipEffect(RoundedCorner shape, QObject* parent)
    : QGraphicsEffect(parent), shape_(shape) {}

void RoundedClipEffect::setShape(RoundedCorner shape) {
    shape_ = shape;
    update();
}

void RoundedClipEffect::setBorder(std::optional<Color> color) {
    border_ = std::move(color);
    update();
}

void RoundedClipEffect::draw(QPainter* painter) {
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    const qreal dpr = pixmap.devicePixelRatio();
    const QRectF bounds(QPointF(0, 0), QSizeF(pixmap.size()) / dpr);

    QImage clipped(pixmap.size(), QImage::Format_ARGB32_Premultiplied);
    clipped.setDevicePixelRatio(dpr);
    clipped.fill(Qt::transparent);
    QPainter p(&clipped);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(shape_.path(bounds), Qt::white);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.drawPixmap(0, 0, pixmap);
    if (border_) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QPen pen(border_->toQColor(), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        RoundedCorner inset = shape_;
        // Example: a radius of 8 becomes 7.5 on a rectangle inset by 0.5, so the 1-point stroke
        // centred on that path lies just inside the clip.
        inset.radius = std::max(0.0, shape_.radius - 0.5);
        p.drawPath(inset.path(bounds.adjusted(0.5, 0.5, -0.5, -0.5)));
    }
    p.end();

    painter->save();
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, clipped);
    painter->restore();
}

}  // namespace quaystone
