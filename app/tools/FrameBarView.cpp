/*
 * Builds one tile per DeviceFrameOption, in the order allCases gives. Every tap is routed through
 * selectDeviceFrame, which stores the choice, plays a soft haptic and posts ApplyDeviceFrame.
 */
#include "FrameBarView.h"

#include "editor/Haptics.h"
#include "editor/OptionTraits.h"
#include "tools/ToolCommands.h"
#include "platform/NotificationCenter.h"

namespace lumaveil {

FrameBarView::FrameBarView(StateManager& state, platform::NotificationCenter& center, QWidget* parent)
    : OptionStrip(parent), state_(state), center_(center) {
    setTrailingPadding(sidePadding);
    for (const DeviceFrameOption option : allCases<DeviceFrameOption>()) {
        auto* item = new FrameBarItem(option, state_);
        connect(item, &FrameBarItem::tapped, this, &FrameBarView::selectDeviceFrame);
        addTile(item);
        items_.append(item);
    }
}

void FrameBarView::selectDeviceFrame(DeviceFrameOption option) {
    // The option is stored before the post, so a handler of the notification reads the new choice.
    state_.setDeviceFrameOption(option);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    center_.post(ToolNotification::applyDeviceFrame);
}

}  // namespace lumaveil
