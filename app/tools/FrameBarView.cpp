#include "FrameBarView.h"

#include "TileStrip.h"

#include "editor/Haptics.h"
#include "tools/ToolCommands.h"
#include "platform/NotificationCenter.h"

namespace lumaveil {

FrameBarView::FrameBarView(StateManager& state, platform::NotificationCenter& center, QWidget* parent)
    : QScrollArea(parent), state_(state), center_(center) {
    const auto make = [this](DeviceFrameOption option, QWidget* row) {
        return new FrameBarItem(option, state_, row);
    };
    items_ = fillTileStrip<DeviceFrameOption, FrameBarItem>(
        this, make, QMargins(sidePadding, verticalPadding, sidePadding, verticalPadding), tileSpacing, this,
        &FrameBarView::selectDeviceFrame);
}

void FrameBarView::selectDeviceFrame(DeviceFrameOption option) {
    state_.setDeviceFrameOption(option);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    center_.post(ToolNotification::applyDeviceFrame);
}

}  // namespace lumaveil
