#pragma once

#include "components/Color.h"
#include "components/Image.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace quaystone {
class IconTile;
}

namespace lumaveil {

// A settings row label: the icon tile, the title and, at the trailing end, an optional value in the
// secondary colour. Texts are shown verbatim.
class BorderedLabelWithValue : public QWidget {
    Q_OBJECT
public:
    BorderedLabelWithValue(const QString& title, const std::optional<QString>& value, const quaystone::Image& icon,
                           const quaystone::Color& color, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* valueLabel() const { return value_; }  // null without a value
    quaystone::IconTile* tile() const { return tile_; }

private:
    void applyColors();

    QLabel* title_ = nullptr;
    QLabel* value_ = nullptr;
    quaystone::IconTile* tile_ = nullptr;
};

}  // namespace lumaveil
