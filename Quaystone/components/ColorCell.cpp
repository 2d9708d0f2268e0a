/*
 * Sizes and paints one round palette swatch, keeping its selection in isSelected_; setSelected
 * repaints only on a change, and each paint resolves the label and swatch colours for the current
 * appearance.
 */
#include "ColorCell.h"

#include "Color.h"

#include <QPainter>

namespace quaystone {

ColorCell::ColorCell(QString hex, bool isSelected, QWidget* parent)
    : QAbstractButton(parent), hex_(std::move(hex)), isSelected_(isSelected) {
    // A fixed 30 x 30 square keeps the disc round whatever the surrounding layout offers.
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(hex_);
}

void ColorCell::setSelected(bool selected) {
    if (selected == isSelected_) return;
    isSelected_ = selected;
    update();
}

void ColorCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, side, side);
    if (isSelected_) {
        QPen ring(Color::label().toQColor(), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        ring.setMiterLimit(10);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1 px pen wholly inside the square, so no half of the ring
        // is clipped at the widget edge.
        painter.drawEllipse(square.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Color::hex(hex_).toQColor());
    // The hex text is parsed again on every paint; with a 4 px inset on each side the disc is 22
    // px across.
    painter.drawEllipse(square.adjusted(discInset, discInset, -discInset, -discInset));
}

}  // namespace quaystone
