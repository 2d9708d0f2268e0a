#pragma once

#include "AppServices.h"
#include "FilterBarItem.h"
#include "OptionStrip.h"

#include "editor/StateManager.h"

#include <QList>

namespace lumaveil {

// The filter tool's bottom bar: one scrolling row of tiles, one per filter in the option's order. A tap
// chooses the filter, plays a soft haptic and posts "Filter".
class FilterBarView : public OptionStrip {
    Q_OBJECT
public:
    FilterBarView(StateManager& state, const AppServices& services, QWidget* parent = nullptr);

    const QList<FilterBarItem*>& items() const { return items_; }
    void selectFilterOption(FilterOption option);

private:
    StateManager& state_;
    platform::NotificationCenter& center_;
    QList<FilterBarItem*> items_;
};

}  // namespace lumaveil
