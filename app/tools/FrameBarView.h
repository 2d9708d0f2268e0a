#pragma once

#include "FrameBarItem.h"
#include "OptionStrip.h"

#include "platform/NotificationCenter.h"

#include "editor/StateManager.h"

#include <QList>

namespace lumaveil {

// The frame tool's bottom bar: one scrolling row of tiles, one per device in the option's order. A tap
// chooses the device, plays a soft haptic and posts "ApplyDeviceFrame".
class FrameBarView : public OptionStrip {
    Q_OBJECT
public:
    static constexpr int sidePadding = 16;

    FrameBarView(StateManager& state, platform::NotificationCenter& center, QWidget* parent = nullptr);

    const QList<FrameBarItem*>& items() const { return items_; }
    void selectDeviceFrame(DeviceFrameOption option);

private:
    StateManager& state_;
    platform::NotificationCenter& center_;
    QList<FrameBarItem*> items_;
};

}  // namespace lumaveil
