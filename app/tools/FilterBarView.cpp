#include "FilterBarView.h"

#include "TileStrip.h"

#include "editor/Haptics.h"
#include "tools/ToolCommands.h"
#include "platform/NotificationCenter.h"

namespace lumaveil {

FilterBarView::FilterBarView(StateManager& state, const AppServices& services, QWidget* parent)
    : QScrollArea(parent), state_(state), center_(services.notifications) {
    const auto make = [this, &services](FilterOption option, QWidget* row) {
        return new FilterBarItem(option, state_, services, row);
    };
    items_ = fillTileStrip<FilterOption, FilterBarItem>(
        this, make, QMargins(leadingPadding, verticalPadding, 0, verticalPadding), tileSpacing, this,
        &FilterBarView::selectFilterOption);
}

void FilterBarView::selectFilterOption(FilterOption option) {
    state_.setFilterOption(option);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    center_.post(ToolNotification::filter);
}

}  // namespace lumaveil
