/*
 * Draws one named symbol through Symbols::paint in a fixed square whose side is the given side
 * rounded up. The symbol is tinted with the chosen Color, or else with the palette's window-text
 * colour, and repainted when the appearance changes.
 */
#include "SymbolView.h"

#include "Symbols.h"

#include <QPainter>

#include <cmath>

namespace quaystone {

SymbolView::SymbolView(const QString& name, double side, std::optional<Color> color, QWidget* parent)
    : QWidget(parent), name_(name), side_(side), color_(std::move(color)) {
    // Rounding up keeps a fractional side from clipping: a side of 16.5 gives a 17 by 17 widget.
    const int s = static_cast<int>(std::ceil(side_));
    setFixedSize(s, s);
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

QSize SymbolView::sizeHint() const {
    const int s = static_cast<int>(std::ceil(side_));
    return {s, s};
}

void SymbolView::setColor(std::optional<Color> color) {
    color_ = std::move(color);
    update();
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Symbols::paint(p, rect(), name_, color_ ? color_->toQColor() : palette().color(QPalette::WindowText));
}

}  // namespace quaystone
