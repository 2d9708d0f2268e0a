/*
 * Lays out a settings-row label: an icon tile on the left and a column holding a title and an
 * optional subtitle. Both are coloured at once and recoloured whenever Appearance announces a
 * change. The subtitle's colour is the secondary label colour made legible on a grouped-background
 * row in the same scheme.
 */
#include "BorderedLabel.h"

#include "IconTile.h"
#include "TextColors.h"
#include "TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quaystone {

namespace {
constexpr double tileSide = 30;
constexpr int iconTitleSpacing = 12;
constexpr int lineSpacing = 2;

QLabel* plainLabel(const QString& text, TextStyle style, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Plain text, so titles containing angle brackets or ampersands show exactly as typed.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font(style, label->font()));
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

}  // namespace

BorderedLabel::BorderedLabel(const QString& title, const std::optional<QString>& subtitle, const Image& icon,
                             const Color& color, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(iconTitleSpacing);
    tile_ = iconTile(color, icon, tileSide, this);
    row->addWidget(tile_, 0, Qt::AlignVCenter);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(lineSpacing);
    title_ = plainLabel(title, TextStyle::body, this);
    lines->addWidget(title_);
    // Without a subtitle no label is made and subtitle_ stays null, which applyColors checks
    // before colouring it.
    if (subtitle) {
        subtitle_ = plainLabel(*subtitle, TextStyle::footnote, this);
        lines->addWidget(subtitle_);
    }
    // Stretch 1 gives the text column all the width beyond the tile.
    row->addLayout(lines, 1);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    applyColors();
    connect(&Appearance::shared(), &Appearance::changed, this, &BorderedLabel::applyColors);
}

BorderedLabel* BorderedLabel::withSymbol(const QString& title, const std::optional<QString>& subtitle,
                                         const QString& symbol, const Color& color, QWidget* parent) {
    return new BorderedLabel(title, subtitle, Image::systemName(symbol), color, parent);
}

void BorderedLabel::applyColors() {
    setTextColor(title_, Color::label().toQColor());
    if (subtitle_) setTextColor(subtitle_, subtitleColor());
}

QColor BorderedLabel::subtitleColor() {
    const ColorScheme scheme = Appearance::current();
    // Text and row background are resolved in the same scheme, so the check compares colours that
    // are shown together.
    return Color::secondaryLabel().legibleOn(Color::secondarySystemGroupedBackground().toQColor(scheme),
                                             scheme);
}

}  // namespace quaystone
