#pragma once

#include <QGraphicsDropShadowEffect>

namespace quaystone {

// A toast's drop shadow, and its opacity while it fades in or out. One effect does both because Qt
// can't nest graphics effects (an opacity effect over a shadowed toast paints nothing right).
class ToastEffect : public QGraphicsDropShadowEffect {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
public:
    using QGraphicsDropShadowEffect::QGraphicsDropShadowEffect;

    qreal opacity() const { return opacity_; }
    void setOpacity(qreal opacity);

protected:
    void draw(QPainter* painter) override;

private:
    qreal opacity_ = 1;
};

}  // namespace quaystone
