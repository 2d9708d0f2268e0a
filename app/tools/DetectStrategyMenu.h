#pragma once

#include "IconButton.h"

#include "editor/StateManager.h"
#include "platform/NotificationCenter.h"

class QMenu;

namespace lumaveil {

// The detection-strategy menu of the markup and scan bars. Its icon shows the current strategy; a
// choice, also of the current one, stores it and posts "ToggleDetectingType" so the tool on screen
// rebuilds its boxes.
class DetectStrategyMenu : public IconButton {
    Q_OBJECT
public:
    DetectStrategyMenu(StateManager& state, platform::NotificationCenter& center, QWidget* parent = nullptr);

    // The item title: a check mark for the current strategy, four spaces for the other, so the
    // titles line up.
    static QString itemTitle(DetectStrategy strategy, DetectStrategy current);

    // Not blocking: the menu pops up and a choice arrives through its actions.
    QMenu* menu() const { return menu_; }
    void selectDetectStrategy(DetectStrategy strategy);

private:
    void refresh();
    void openMenu();

    StateManager& state_;
    platform::NotificationCenter& center_;
    QMenu* menu_;
};

}  // namespace lumaveil
