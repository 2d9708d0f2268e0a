#include "ToastEffect.h"

#include <QPainter>

namespace quaystone {

void ToastEffect::setOpacity(qreal opacity) {
    opacity_ = opacity;
    update();
}

void ToastEffect::draw(QPainter* painter) {
    if (opacity_ <= 0) return;
    painter->save();
    painter->setOpacity(painter->opacity() * opacity_);  // the shadow and the toast alike
    QGraphicsDropShadowEffect::draw(painter);
    painter->restore();
}

}  // namespace quaystone
