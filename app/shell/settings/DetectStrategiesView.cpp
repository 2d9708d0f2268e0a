/*
 * Builds one checkable row per detection strategy in a single untitled section and keeps their
 * marks in step with the state. A click writes the strategy and posts the toggle notification. The
 * state's change signal calls refresh, which marks only the row whose strategy equals the current
 * one.
 */
#include "DetectStrategiesView.h"

#include "SettingsCheckRow.h"
#include "SettingsSection.h"

#include "editor/StateManager.h"
#include "tools/ToolCommands.h"

namespace lumaveil {

DetectStrategiesView::DetectStrategiesView(StateManager& state, platform::NotificationCenter& center,
                                           QWidget* parent)
    : SettingsListPage(tr("Detect Live Text"), parent), state_(state), center_(center) {
    SettingsSection* section = addSection(QString());
    for (DetectStrategy strategy : allCases<DetectStrategy>()) {
        auto* row = new SettingsCheckRow(rawValue(strategy), this);
        connect(row, &SettingsCheckRow::clicked, this, [this, strategy] { selectStrategyRow(strategy); });
        section->addRow(row);
        rows_.push_back(row);
    }
    // Connected before the first refresh, so every later write of the strategy re-marks the rows,
    // whoever makes it.
    connect(&state_, &StateManager::detectStrategyChanged, this, &DetectStrategiesView::refresh);
    refresh();
}

void DetectStrategiesView::selectStrategyRow(DetectStrategy strategy) {
    state_.setDetectStrategy(strategy);
    center_.post(ToolNotification::toggleDetectingType);
}

void DetectStrategiesView::refresh() {
    const auto strategies = allCases<DetectStrategy>();
    // Rows and cases are paired by index, so rows_ must stay in allCases order; bounding by both
    // sizes keeps a mismatch from indexing past either.
    for (std::size_t i = 0; i < rows_.size() && i < strategies.size(); ++i)
        rows_[i]->setMarked(strategies[i] == state_.detectStrategy());
}

}  // namespace lumaveil
