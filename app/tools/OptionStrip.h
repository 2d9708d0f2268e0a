#pragma once

#include <QWidget>

class QHBoxLayout;
class QScrollArea;
class QToolButton;

namespace lumaveil {

// The bottom bars' row of tiles: a horizontal scroller without indicators, tiles 14 pt apart, padded
// 10 pt above and below and by the standard margin on the leading side. Tiles keep their own size, so
// no caption is ever cut. When they don't fit, an arrow at each end that can still scroll shows there
// is more and scrolls by a page; at the start there is no back arrow, at the end no forward one.
class OptionStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int tileSpacing = 14;
    static constexpr int leadingMargin = 16;

    explicit OptionStrip(QWidget* parent = nullptr);

    void addTile(QWidget* tile);
    // Room after the last tile, inside the scrolled row.
    void setTrailingPadding(int padding);
    // The row is wider than the bar: the arrows have their room, shown or not.
    bool overflows() const;
    QScrollArea* scrollArea() const { return scroll_; }
    QToolButton* backArrow() const { return back_; }
    QToolButton* forwardArrow() const { return forward_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void followScroll();
    void scrollBy(int direction);

    QScrollArea* scroll_;
    QHBoxLayout* tiles_;
    QToolButton* back_;
    QToolButton* forward_;
};

}  // namespace lumaveil
