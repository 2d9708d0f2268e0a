#pragma once

#include "FrameBarItem.h"

#include "platform/NotificationCenter.h"

#include "editor/StateManager.h"

#include <QList>
#include <QScrollArea>

namespace lumaveil {

// The frame tool's bottom bar: one scrolling row of tiles, one per device in the option's order. A tap
// chooses the device, plays a soft haptic and posts "ApplyDeviceFrame".
class FrameBarView : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int tileSpacing = 14;
    static constexpr int verticalPadding = 10;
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
