/*
 * Builds a settings row label. The title and the optional value go into one horizontal layout with
 * a stretch between them. rowlabel::layOutBesideTile places that layout next to the icon tile.
 * Colours are set at once and again on every Appearance change.
 */
#include "BorderedLabelWithValue.h"

#include "RowLabelParts.h"

namespace lumaveil {

BorderedLabelWithValue::BorderedLabelWithValue(const QString& title, const std::optional<QString>& value,
                                               const quaystone::Image& icon, const quaystone::Color& color,
                                               QWidget* parent)
    : QWidget(parent) {
    auto* titlePart = new QHBoxLayout;
    title_ = rowlabel::plainText(title, quaystone::TextStyle::body, this);
    titlePart->addWidget(title_, 0, Qt::AlignVCenter);
    titlePart->addStretch(1);
    // Without a value, value_ stays null and applyColors skips it.
    if (value) {
        value_ = rowlabel::plainText(*value, quaystone::TextStyle::body, this);
        titlePart->addWidget(value_, 0, Qt::AlignVCenter);
    }
    tile_ = rowlabel::layOutBesideTile(this, color, icon, titlePart);
    applyColors();
    connect(&quaystone::Appearance::shared(), &quaystone::Appearance::changed, this,
            &BorderedLabelWithValue::applyColors);
}

void BorderedLabelWithValue::applyColors() {
    rowlabel::setTextColor(title_, quaystone::Color::label().toQColor());
    if (value_) rowlabel::setTextColor(value_, quaystone::Color::secondaryLabel().toQColor());
}

}  // namespace lumaveil
