/*
 * Overrides the previous button's look with an accent circle and a white symbol, and switches the
 * symbol by the last-page flag.
 */
#include "OnboardNextButtonStyle.h"

namespace quaystone {

void V0OnboardView::NextButtonStyle::setLast(bool isLast) {
    isLast_ = isLast;
    // Repaints so the new symbol shows at once.
    update();
}

QString V0OnboardView::NextButtonStyle::symbolName() const {
    return isLast_ ? QStringLiteral("paperplane") : QStringLiteral("arrow.right");
}

QColor V0OnboardView::NextButtonStyle::symbolColor() const {
    return Qt::white;
}

QColor V0OnboardView::NextButtonStyle::circleColor() const {
    return palette().color(QPalette::Highlight);
}

}  // namespace quaystone
