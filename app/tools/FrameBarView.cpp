#include "FrameBarView.h"

#include "TileStrip.h"

#include "editor/Haptics.h"
#include "tools/ToolCommands.h"
#include "platform/NotificationCenter.h"

namespace lumaveil {

FrameBarView::FrameBarView(StateManager& state, QWidget* parent) : QScrollArea(parent), state_(state) {
    items_ = fillTileStrip<DeviceFrameOption, FrameBarItem>(
        this, state_, QMargins(sidePadding, verticalPadding, sidePadding, verticalPadding), tileSpacing, this,
        &FrameBarView::selectDeviceFrame);
}

void FrameBarView::selectDeviceFrame(DeviceFrameOption option) {
    state_.setDeviceFrameOption(option);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    platform::NotificationCenter::defaultCenter().post(ToolNotification::applyDeviceFrame);
}

}  // namespace lumaveil
