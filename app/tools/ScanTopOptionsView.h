#pragma once

#include "ToolTopBar.h"

#include "editor/StateManager.h"
#include "platform/NotificationCenter.h"

namespace lumaveil {

class DetectStrategyMenu;

// The scan tool's top bar: the detection menu alone, at the trailing edge.
class ScanTopOptionsView : public ToolTopBar {
    Q_OBJECT
public:
    ScanTopOptionsView(StateManager& state, platform::NotificationCenter& center, QWidget* parent = nullptr);

    DetectStrategyMenu* detectStrategyMenu() const { return menu_; }

private:
    DetectStrategyMenu* menu_;
};

}  // namespace lumaveil
