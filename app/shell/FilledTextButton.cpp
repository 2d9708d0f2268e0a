/*
 * Paints a white, rounded or capsule-shaped button with centred, coloured text. It sizes itself to
 * its text plus 16 pixels of padding on each side, grows only in width, and draws a focus ring
 * only after keyboard focus.
 */
#include "FilledTextButton.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace lumaveil {

FilledTextButton::FilledTextButton(const QString& text, const QFont& font, const QColor& textColor,
                                   QWidget* parent)
    : QAbstractButton(parent), textColor_(textColor) {
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FilledTextButton::setCornerRadius(double radius) {
    radius_ = radius;
    // A fixed radius replaces the capsule shape until setCapsule is called again.
    capsule_ = false;
    update();
}

void FilledTextButton::setCapsule() {
    capsule_ = true;
    update();
}

QSize FilledTextButton::sizeHint() const {
    const QSize text = fontMetrics().size(Qt::TextSingleLine, QAbstractButton::text());
    // For text measuring 100×20 the hint is 132×52.
    return {text.width() + 2 * defaultPadding, text.height() + 2 * defaultPadding};
}

QSize FilledTextButton::minimumSizeHint() const {
    // The button never shrinks below its text and padding.
    return sizeHint();
}

void FilledTextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A capsule uses half the current height, so a 52-pixel-tall button gets a radius of 26.
    const double radius = capsule_ ? height() / 2.0 : radius_;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    // A pressed button dims a little, so the click is seen.
    painter.fillPath(shape, isDown() ? QColor(225, 225, 225) : fillColor());
    painter.setPen(textColor_);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    if (focusRing_ && hasFocus()) {
        QPen focus(textColor_, 2);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        QPainterPath ring;
        // Inset 2 pixels inside the fill, with the radius reduced by 2 and kept at zero or more,
        // so the ring follows the outline.
        ring.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), qMax(0.0, radius - 2),
                            qMax(0.0, radius - 2));
        painter.drawPath(ring);
    }
}

void FilledTextButton::focusInEvent(QFocusEvent* event) {
    // Tab and Backtab turn the ring on; mouse or programmatic focus leaves it off.
    focusRing_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void FilledTextButton::focusOutEvent(QFocusEvent* event) {
    focusRing_ = false;
    QAbstractButton::focusOutEvent(event);
}

}  // namespace lumaveil
