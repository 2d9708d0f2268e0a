#include "FrameBarView.h"

#include "editor/Haptics.h"
#include "editor/ToolCommands.h"
#include "platform/NotificationCenter.h"

#include <QHBoxLayout>

namespace lumaveil {

FrameBarView::FrameBarView(StateManager& state, QWidget* parent) : QScrollArea(parent), state_(state) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(tileSpacing);
    layout->setContentsMargins(sidePadding, verticalPadding, sidePadding, verticalPadding);
    for (const DeviceFrameOption option : allCases<DeviceFrameOption>()) {
        auto* item = new FrameBarItem(option, state_, row);
        layout->addWidget(item, 0, Qt::AlignVCenter);
        connect(item, &FrameBarItem::tapped, this, &FrameBarView::selectDeviceFrame);
        items_.append(item);
    }
    layout->addStretch(1);
    setWidget(row);
}

void FrameBarView::selectDeviceFrame(DeviceFrameOption option) {
    state_.setDeviceFrameOption(option);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    platform::NotificationCenter::defaultCenter().post(ToolNotification::applyDeviceFrame);
}

}  // namespace lumaveil
