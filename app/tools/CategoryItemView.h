#pragma once

#include "editor/StateManager.h"

#include <QAbstractButton>
#include <QColor>
#include <QPropertyAnimation>
#include <QVariantAnimation>

namespace lumaveil {

// One tool's tile in the category bar: its icon alone, yellow while it is the state's category. The
// whole tile, not just the icon, takes the tap. The icon comes in from the tile's bottom edge when the
// tile comes on screen and leaves through it when it is taken away, easing in and out.
class CategoryItemView : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(qreal iconOffset READ iconOffset WRITE setIconOffset)
public:
    static constexpr int iconSide = 18;
    static constexpr int sidePadding = 16;
    static constexpr int tileHeight = 60;

    CategoryItemView(CategoryOption category, StateManager& state, QWidget* parent = nullptr);

    static QString iconName(CategoryOption category);
    CategoryOption category() const { return category_; }
    bool isSelected() const { return state_.categoryOption() == category_; }
    QRectF iconRect() const;
    // The icon's colour as painted now; it eases between yellow and grey when the selection moves.
    QColor tint() const { return tint_; }
    QVariantAnimation* tintAnimation() { return &tintAnimation_; }

    // Whether the tile shows its icon. Set at once; the icon's move in or out follows.
    bool isIconShown() const { return iconShown_; }
    void setIconShown(bool shown);
    // How far below its resting place the icon is painted, in pixels.
    qreal iconOffset() const { return iconOffset_; }
    void setIconOffset(qreal offset);
    QPropertyAnimation* iconTransition() { return &iconTransition_; }

    QSize sizeHint() const override { return {iconSide + 2 * sidePadding, tileHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void selectCategory();
    void followSelection();
    // Far enough down that no part of the icon is left inside the tile.
    qreal belowBottomEdge() const;
    void moveIcon(bool in);
    QColor restingTint() const;

    CategoryOption category_;
    StateManager& state_;
    QColor tint_;
    QVariantAnimation tintAnimation_;
    bool iconShown_ = true;
    qreal iconOffset_ = 0;
    QPropertyAnimation iconTransition_;
};

}  // namespace lumaveil
