/*
 * Paints its whole area with the effect's tint for the current colour scheme. The scheme is read
 * at each paint, and the view repaints when Appearance signals a change.
 */
#include "VisualEffectView.h"

#include <QPainter>

namespace quaystone {

VisualEffectView::VisualEffectView(VisualEffect effect, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
    setEffect(effect);
}

void VisualEffectView::setEffect(const VisualEffect& effect) {
    effect_ = effect;
    update();
}

void VisualEffectView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), effect_.tint(Appearance::current()));
}

}  // namespace quaystone
