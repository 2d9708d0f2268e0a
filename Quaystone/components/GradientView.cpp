/*
 * Paints its stored LinearGradient across its whole rect, mirrored for right-to-left layouts, and
 * repaints when the gradient is replaced.
 */
#include "GradientView.h"

#include <QPainter>

namespace quaystone {

GradientView::GradientView(LinearGradient gradient, QWidget* parent)
    : QWidget(parent), gradient_(std::move(gradient)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void GradientView::setGradient(LinearGradient gradient) {
    gradient_ = std::move(gradient);
    // Schedules a repaint so the new stops show.
    update();
}

void GradientView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    gradient_.paint(painter, rect(), layoutDirection());
}

}  // namespace quaystone
