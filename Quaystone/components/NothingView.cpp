/*
 * Builds an empty-state panel: a symbol, a title and an optional subtitle, stacked and centred
 * vertically. The label text colours are chosen against the widget's own window background. A
 * background below half lightness counts as dark. The colours are recomputed when the shared
 * appearance changes and when the palette or parent changes.
 */
#include "NothingView.h"

#include "Color.h"
#include "SymbolView.h"
#include "TextStyle.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace quaystone {

namespace {
QLabel* centredLabel(const QString& text, TextStyle style, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Plain text format keeps a caller's title from being interpreted as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font(style, label->font()));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}
}  // namespace

NothingView::NothingView(const QString& title, const std::optional<QString>& subtitle, const QString& symbol,
                         QWidget* parent)
    : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(8);
    // Stretch above and below centres the stack; the labels keep the full width to wrap in.
    stack->addStretch(1);
    symbol_ = new SymbolView(symbol, pointSize(TextStyle::title), Color::secondaryLabel(), this);
    stack->addWidget(symbol_, 0, Qt::AlignHCenter);
    title_ = centredLabel(title, TextStyle::body, this);
    stack->addWidget(title_);
    if (subtitle) {
        subtitle_ = centredLabel(*subtitle, TextStyle::callout, this);
        stack->addWidget(subtitle_);
    }
    stack->addStretch(1);
    applyColors();
    // The view is the connection's context, so the connection is dropped when the view is
    // destroyed.
    connect(&Appearance::shared(), &Appearance::changed, this, &NothingView::applyColors);
}

void NothingView::applyColors() {
    const QColor background = palette().color(QPalette::Window);
    // Example: a window colour of lightness 0.3 selects the dark scheme, and 0.5 or more selects
    // the light one.
    const ColorScheme scheme = background.lightnessF() < 0.5 ? ColorScheme::dark : ColorScheme::light;
    for (auto [label, color] :
         {std::pair{title_, &Color::label()}, std::pair{subtitle_, &Color::secondaryLabel()}}) {
        // subtitle_ stays null when no subtitle was given, so its entry is skipped.
        if (!label) continue;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color->legibleOn(background, scheme));
        label->setPalette(palette);
    }
}

// A new parent or page style brings another background.
void NothingView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) applyColors();
}

}  // namespace quaystone
