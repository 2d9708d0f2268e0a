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
    // A shortcut of its own: the button's built-in one would animate a click and report it later.
    auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancel->setContext(Qt::WindowShortcut);
    connect(cancel, &QShortcut::activated, this, &DismissButton::dismiss);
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
