/*
 * Draws a whole settings row as one clickable button: the title, elided at the leading edge, and,
 * while marked, a blue check mark at the trailing edge. setMarked is the only place the mark
 * changes; it also updates the accessible description and repaints, and paintEvent reads marked_
 * directly.
 */
#include "SettingsCheckRow.h"

#include "components/Color.h"
#include "components/Symbols.h"

#include <QFontMetrics>
#include <QPainter>

namespace lumaveil {
namespace {
constexpr int inset = 16;
constexpr int markSide = 16;
}  // namespace

SettingsCheckRow::SettingsCheckRow(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsCheckRow::setMarked(bool marked) {
    if (marked_ == marked) return;
    marked_ = marked;
    setAccessibleDescription(marked ? tr("Selected") : QString());
    update();
}

QSize SettingsCheckRow::sizeHint() const {
    // The width fits the whole title, the 16-pixel mark and three insets around them. A title 100
    // pixels wide gives 100 + 48 + 16 = 164. The height is always 44.
    return {QFontMetrics(font()).horizontalAdvance(text()) + 3 * inset + markSide, 44};
}

void SettingsCheckRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.fillRect(rect(), QColor(255, 255, 255, 20));
    // The ring only once the keyboard moved the focus, as the style's own controls do.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setPen(QPen(quaystone::Color::systemBlue().toQColor(), 1.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    p.setPen(palette().color(QPalette::WindowText));
    // The text area ends 48 pixels short of the right edge, so an elided title never runs under
    // the mark.
    const QRect text = rect().adjusted(inset, 0, -(2 * inset + markSide), 0);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(this->text(), Qt::ElideRight, text.width()));
    if (marked_) {
        // The mark sits one inset in from the trailing edge and is centred vertically: in a
        // 44-pixel row its top is at (44 - 16) / 2 = 14.
        const QRectF mark(width() - inset - markSide, (height() - markSide) / 2.0, markSide, markSide);
        quaystone::Symbols::paint(p, mark, QStringLiteral("checkmark"),
                                  quaystone::Color::systemBlue().toQColor());
    }
}

}  // namespace lumaveil
