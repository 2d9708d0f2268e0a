#pragma once

#include "components/Color.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace quaystone {
class IconTile;
}

namespace lumaveil {

// A row label with the icon tile beside a title and an optional footnote subtitle below it. Texts are
// shown verbatim; the icon is a system symbol drawn by its name.
class IconLabel : public QWidget {
    Q_OBJECT
public:
    IconLabel(const QString& title, const std::optional<QString>& subtitle, const QString& symbol,
              const quaystone::Color& color, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }  // null without a subtitle
    quaystone::IconTile* tile() const { return tile_; }

private:
    void applyColors();

    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    quaystone::IconTile* tile_ = nullptr;
};

}  // namespace lumaveil
