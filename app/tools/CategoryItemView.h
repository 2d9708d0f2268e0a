#pragma once

#include "editor/StateManager.h"

#include <QAbstractButton>
#include <QColor>
#include <QVariantAnimation>

namespace lumaveil {

// One tool's tile in the category bar: its icon alone, yellow while it is the state's category. The
// whole tile, not just the icon, takes the tap.
class CategoryItemView : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int iconSide = 18;
    static constexpr int sidePadding = 16;
    static constexpr int tileHeight = 60;

    CategoryItemView(CategoryOption category, StateManager& state = StateManager::shared(), QWidget* parent = nullptr);

    static QString iconName(CategoryOption category);
    CategoryOption category() const { return category_; }
    bool isSelected() const { return state_.categoryOption() == category_; }
    QRectF iconRect() const;
    // The icon's colour as painted now; it eases between yellow and grey when the selection moves.
    QColor tint() const { return tint_; }
    QVariantAnimation* tintAnimation() { return &tintAnimation_; }

    QSize sizeHint() const override { return {iconSide + 2 * sidePadding, tileHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void selectCategory();
    void followSelection();
    QColor restingTint() const;

    CategoryOption category_;
    StateManager& state_;
    QColor tint_;
    QVariantAnimation tintAnimation_;
};

}  // namespace lumaveil
