#pragma once

#include "FrameBarItem.h"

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

    explicit FrameBarView(StateManager& state, QWidget* parent = nullptr);

    const QList<FrameBarItem*>& items() const { return items_; }
    void selectDeviceFrame(DeviceFrameOption option);

private:
    StateManager& state_;
    QList<FrameBarItem*> items_;
};

}  // namespace lumaveil
