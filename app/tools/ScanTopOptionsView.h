#pragma once

#include "ToolTopBar.h"

#include "editor/StateManager.h"

namespace lumaveil {

class DetectStrategyMenu;

// The scan tool's top bar: the detection menu alone, at the trailing edge.
class ScanTopOptionsView : public ToolTopBar {
    Q_OBJECT
public:
    explicit ScanTopOptionsView(StateManager& state, QWidget* parent = nullptr);

    DetectStrategyMenu* detectStrategyMenu() const { return menu_; }

private:
    DetectStrategyMenu* menu_;
};

}  // namespace lumaveil
