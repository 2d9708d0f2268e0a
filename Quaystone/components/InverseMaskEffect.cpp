/*
 * A graphics effect that takes the widget's rendered pixmap and lets the mask callback paint onto
 * it in destination-out mode, so the painted areas become transparent. The result is drawn back at
 * the source offset.
 */
#include "InverseMaskEffect.h"

#include <QPainter>

namespace quaystone {

InverseMaskEffect::InverseMaskEffect(MaskPainter mask, QObject* parent)
    : QGraphicsEffect(parent), mask_(std::move(mask)) {}

void InverseMaskEffect::draw(QPainter* painter) {
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Keeping the ratio lets the mask paint in logical coordinates; the rect it receives is the
    // pixmap size in logical units.
    image.setDevicePixelRatio(pixmap.devicePixelRatio());
    if (mask_) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        mask_(p, QRectF(QPointF(0, 0), QSizeF(pixmap.size()) / pixmap.devicePixelRatio()));
    }
    painter->save();
    // The pixmap is in device coordinates, so the transform is reset before drawing it at the
    // offset.
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, image);
    painter->restore();
}

}  // namespace quaystone
