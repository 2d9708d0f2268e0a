#pragma once

#include "AppServices.h"
#include "FilterBarItem.h"

#include "editor/StateManager.h"

#include <QList>
#include <QScrollArea>

namespace lumaveil {

// The filter tool's bottom bar: one scrolling row of tiles, one per filter in the option's order. A tap
// chooses the filter, plays a soft haptic and posts "Filter".
class FilterBarView : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int tileSpacing = 14;
    static constexpr int verticalPadding = 10;
    static constexpr int leadingPadding = 16;

    FilterBarView(StateManager& state, const AppServices& services, QWidget* parent = nullptr);

    const QList<FilterBarItem*>& items() const { return items_; }
    void selectFilterOption(FilterOption option);

private:
    StateManager& state_;
    platform::NotificationCenter& center_;
    QList<FilterBarItem*> items_;
};

}  // namespace lumaveil
