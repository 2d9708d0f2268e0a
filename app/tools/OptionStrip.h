#pragma once

#include <QWidget>

class QHBoxLayout;
class QScrollArea;

namespace lumaveil {

// The bottom bars' row of tiles: a horizontal scroller without indicators, tiles 14 pt apart, padded
// 10 pt above and below and by the standard margin on the leading side.
class OptionStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int tileSpacing = 14;
    static constexpr int leadingMargin = 16;

    explicit OptionStrip(QWidget* parent = nullptr);

    void addTile(QWidget* tile);
    QScrollArea* scrollArea() const { return scroll_; }

private:
    QScrollArea* scroll_;
    QHBoxLayout* tiles_;
};

}  // namespace lumaveil
