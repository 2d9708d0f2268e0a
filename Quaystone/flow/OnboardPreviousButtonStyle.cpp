/*
 * Paints a circular icon button in a fixed 36-point square (20 + 2·8): a filled circle of
 * circleColor, with the named symbol inset by the padding. The two colours and the symbol name are
 * virtual, so the next button reuses this painting.
 */
#include "OnboardPreviousButtonStyle.h"

#include "components/Color.h"
#include "components/Symbols.h"

#include <QPainter>

namespace quaystone {
namespace {
constexpr int symbolSide = 20;  // the medium symbol scale at the body size
constexpr int padding = 8;
}  // namespace

V0OnboardView::PreviousButtonStyle::PreviousButtonStyle(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // The fixed size comes from sizeHint, which the next button does not override.
    setFixedSize(sizeHint());
}

QSize V0OnboardView::PreviousButtonStyle::sizeHint() const {
    return {symbolSide + 2 * padding, symbolSide + 2 * padding};
}

QColor V0OnboardView::PreviousButtonStyle::symbolColor() const {
    return palette().color(QPalette::Highlight);
}

QColor V0OnboardView::PreviousButtonStyle::circleColor() const {
    return Color::separator().toQColor();
}

void V0OnboardView::PreviousButtonStyle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // While the button is held down, the painter scales by 0.9 around the centre, so the circle
    // shrinks in place without moving.
    if (isDown()) {
        p.translate(centre);
        p.scale(0.9, 0.9);
        p.translate(-centre);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(circleColor());
    p.drawEllipse(QRectF(rect()));
    Symbols::paint(p, QRectF(rect()).adjusted(padding, padding, -padding, -padding), symbolName(),
                   symbolColor());
}

}  // namespace quaystone
