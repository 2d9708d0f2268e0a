#include "FilterBarView.h"

#include "TileStrip.h"

#include "editor/Haptics.h"
#include "tools/ToolCommands.h"
#include "platform/NotificationCenter.h"

namespace lumaveil {

FilterBarView::FilterBarView(StateManager& state, QWidget* parent) : QScrollArea(parent), state_(state) {
    items_ = fillTileStrip<FilterOption, FilterBarItem>(
        this, state_, QMargins(leadingPadding, verticalPadding, 0, verticalPadding), tileSpacing, this,
        &FilterBarView::selectFilterOption);
}

void FilterBarView::selectFilterOption(FilterOption option) {
    state_.setFilterOption(option);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    platform::NotificationCenter::defaultCenter().post(ToolNotification::filter);
}

}  // namespace lumaveil
