#pragma once

#include "Color.h"
#include "Image.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace quaystone {

class IconTile;

// A settings-row label: a 30-point icon tile beside the title and, when given, a smaller subtitle in
// the secondary label colour, no dimmer than reads on a row. Texts are shown exactly as written, never
// as markup.
class BorderedLabel : public QWidget {
    Q_OBJECT
public:
    BorderedLabel(const QString& title, const std::optional<QString>& subtitle, const Image& icon,
                  const Color& color, QWidget* parent = nullptr);
    // The row form: the icon is a system symbol drawn by its name.
    static BorderedLabel* withSymbol(const QString& title, const std::optional<QString>& subtitle,
                                     const QString& symbol, const Color& color, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }  // null without a subtitle
    IconTile* tile() const { return tile_; }
    // The subtitle's colour in the current appearance: the secondary label colour made just opaque
    // enough to read (4.5:1) on a row of the grouped list.
    static QColor subtitleColor();

private:
    void applyColors();

    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    IconTile* tile_ = nullptr;
};

}  // namespace quaystone
