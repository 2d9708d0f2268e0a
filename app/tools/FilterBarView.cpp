/*
 * Creates one tile per filter case in the option's order, wires each tile's tap to the selection
 * method, and keeps the tiles in that order in the list.
 */
#include "FilterBarView.h"

#include "editor/Haptics.h"
#include "editor/OptionTraits.h"
#include "tools/ToolCommands.h"
#include "platform/NotificationCenter.h"

namespace lumaveil {

FilterBarView::FilterBarView(StateManager& state, const AppServices& services, QWidget* parent)
    : OptionStrip(parent), state_(state), center_(services.notifications) {
    for (const FilterOption option : allCases<FilterOption>()) {
        // Each tile's parent comes from the strip when addTile places it.
        auto* item = new FilterBarItem(option, state_, services);
        connect(item, &FilterBarItem::tapped, this, &FilterBarView::selectFilterOption);
        addTile(item);
        items_.append(item);
    }
}

void FilterBarView::selectFilterOption(FilterOption option) {
    // The state changes before the post, so anything that handles "Filter" reads the new option.
    state_.setFilterOption(option);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    center_.post(ToolNotification::filter);
}

}  // namespace lumaveil
