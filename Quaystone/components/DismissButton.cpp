#include "DismissButton.h"

#include "Color.h"
#include "Symbols.h"

#include <QPainter>
#include <QShortcut>

namespace quaystone {

namespace {
constexpr double glyphSide = 14;  // the medium image scale of body text
}

DismissButton::DismissButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Close"));
    setShortcut(QKeySequence(Qt::Key_Escape));
    connect(this, &QAbstractButton::clicked, this, &DismissButton::dismiss);
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void DismissButton::dismiss() {
    if (dismiss_) {
        dismiss_();
        return;
    }
    if (QWidget* w = window(); w != this) w->close();
}

void DismissButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRectF glyph(0, 0, glyphSide, glyphSide);
    glyph.moveCenter(QRectF(rect()).center());
    Symbols::paint(p, glyph, QStringLiteral("xmark"), Color::secondaryLabel().toQColor());
}

}  // namespace quaystone
