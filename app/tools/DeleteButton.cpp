/*
 * Draws a fixed-size capsule button: a red rounded rectangle with corners of half its height, a
 * white trash symbol and the white "Delete" text. The size is fixed once in the constructor from
 * the font, so the text's width sets the button's width.
 */
#include "DeleteButton.h"

#include "components/FocusRing.h"

#include "components/Color.h"
#include "components/Symbols.h"
#include "components/TextStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace lumaveil {

namespace {
constexpr int iconSide = 22;
constexpr int gap = 8;
constexpr int sidePadding = 12;
constexpr int buttonHeight = 36;
}  // namespace

DeleteButton::DeleteButton(QWidget* parent) : QAbstractButton(parent) {
    QFont font = quaystone::font(quaystone::TextStyle::subheadline);
    font.setWeight(QFont::DemiBold);
    setFont(font);
    setText(tr("Delete"));
    setCursor(Qt::PointingHandCursor);
    quaystone::FocusRing::attach(this);
    setFixedSize(sizeHint());
}

QSize DeleteButton::sizeHint() const {
    // The width is padding, icon, gap, text, padding: a 44 px text gives 12 + 22 + 8 + 44 + 12 =
    // 98 px, at a height of 36.
    return {sidePadding + iconSide + gap + fontMetrics().horizontalAdvance(text()) + sidePadding, buttonHeight};
}

QColor DeleteButton::fillColor() {
    return quaystone::Color::systemRed().readableOn(Qt::white, quaystone::Appearance::current());
}

void DeleteButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.fillPath(capsule, fillColor());
    // The icon is centred vertically: (36 − 22) / 2 = 7 px from the top at the fixed height.
    const QRectF icon(sidePadding, (height() - iconSide) / 2.0, iconSide, iconSide);
    quaystone::Symbols::paint(p, icon, QStringLiteral("ic-trash"), QColor(Qt::white));
    p.setPen(Qt::white);
    // The text takes the width right of the icon and gap, left-aligned and centred vertically.
    p.drawText(QRectF(icon.right() + gap, 0, width() - icon.right() - gap, height()), Qt::AlignVCenter | Qt::AlignLeft,
               text());
}

}  // namespace lumaveil
