/*
 * Lays out a title, and an optional subtitle under it, in a column beside an icon tile. The texts
 * are coloured at once and recoloured whenever the shared appearance changes.
 */
#include "IconLabel.h"

#include "RowLabelParts.h"

#include <QVBoxLayout>

namespace lumaveil {

IconLabel::IconLabel(const QString& title, const std::optional<QString>& subtitle, const QString& symbol,
                     const quaystone::Color& color, QWidget* parent)
    : QWidget(parent) {
    auto* titlePart = new QVBoxLayout;
    title_ = rowlabel::plainText(title, quaystone::TextStyle::body, this);
    titlePart->addWidget(title_);
    // Without a subtitle, subtitle_ stays null and applyColors skips it.
    if (subtitle) {
        subtitle_ = rowlabel::plainText(*subtitle, quaystone::TextStyle::footnote, this);
        titlePart->addWidget(subtitle_);
    }
    tile_ = rowlabel::layOutBesideTile(this, color, quaystone::Image::systemName(symbol), titlePart);
    // The connection below reacts only to later changes, so the first colours are set here.
    applyColors();
    connect(&quaystone::Appearance::shared(), &quaystone::Appearance::changed, this, &IconLabel::applyColors);
}

void IconLabel::applyColors() {
    rowlabel::setTextColor(title_, quaystone::Color::label().toQColor());
    if (subtitle_) rowlabel::setTextColor(subtitle_, quaystone::Color::secondaryLabel().toQColor());
}

}  // namespace lumaveil
