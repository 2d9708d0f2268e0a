/*
 * Draws one tinted symbol centred in a fixed square button. Each setter stores the new symbol,
 * size or tint and schedules a repaint, and each paint works out the centred square again from the
 * current size.
 */
#include "IconButton.h"

#include "components/FocusRing.h"

#include "components/Symbols.h"

#include <QPainter>

namespace lumaveil {

IconButton::IconButton(const QString& symbol, double iconSide, const QColor& tint, QWidget* parent, int frameSide)
    : QAbstractButton(parent), symbol_(symbol), iconSide_(iconSide), tint_(tint) {
    setFixedSize(frameSide, frameSide);
    setCursor(Qt::PointingHandCursor);
    quaystone::FocusRing::attach(this);
}

void IconButton::setSymbol(const QString& symbol, double iconSide) {
    symbol_ = symbol;
    iconSide_ = iconSide;
    update();
}

void IconButton::setTint(const QColor& tint) {
    tint_ = tint;
    update();
}

void IconButton::setTitle(const QString& title) {
    setAccessibleName(title);
    setToolTip(title);
}

QRectF IconButton::iconRect() const {
    // Centred by halving the room left over: in the default 36 frame, a 20 icon's square starts at
    // (8, 8).
    return {(width() - iconSide_) / 2.0, (height() - iconSide_) / 2.0, iconSide_, iconSide_};
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    quaystone::Symbols::paint(p, iconRect(), symbol_, tint_);
}

}  // namespace lumaveil
