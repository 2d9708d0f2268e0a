#pragma once

#include "SettingsListPage.h"

#include "editor/DetectionSettings.h"
#include "platform/NotificationCenter.h"

#include <vector>

namespace lumaveil {

class SettingsCheckRow;
class StateManager;

// How text is detected: per word or per line. The choice lives in the state for this run only.
class DetectStrategiesView : public SettingsListPage {
    Q_OBJECT
public:
    // A choice is told to the tools on `center`.
    DetectStrategiesView(StateManager& state, platform::NotificationCenter& center,
                         QWidget* parent = nullptr);

    // A tap on a row: the strategy into the state, then "ToggleDetectingType", every time, also for
    // the strategy already chosen, so the tool on screen rebuilds its boxes. No haptic.
    void selectStrategyRow(DetectStrategy strategy);

    // One row per strategy, in declaration order.
    const std::vector<SettingsCheckRow*>& rows() const { return rows_; }

private:
    void refresh();

    StateManager& state_;
    platform::NotificationCenter& center_;
    std::vector<SettingsCheckRow*> rows_;
};

}  // namespace lumaveil
