#pragma once

#include <QWidget>

class QHBoxLayout;
class QScrollArea;
class QToolButton;

namespace lumaveil {

// The bottom bars' row of tiles: a horizontal scroller without indicators, tiles 14 pt apart, padded
// 10 pt above and below and by the standard margin on the leading side. When the tiles don't fit,
// arrows at both ends show there is more and scroll by a page; an arrow is off at its end.
class OptionStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int tileSpacing = 14;
    static constexpr int leadingMargin = 16;

    explicit OptionStrip(QWidget* parent = nullptr);

    void addTile(QWidget* tile);
    QScrollArea* scrollArea() const { return scroll_; }
    QToolButton* backArrow() const { return back_; }
    QToolButton* forwardArrow() const { return forward_; }

private:
    void followScroll();
    void scrollBy(int direction);

    QScrollArea* scroll_;
    QHBoxLayout* tiles_;
    QToolButton* back_;
    QToolButton* forward_;
};

}  // namespace lumaveil
