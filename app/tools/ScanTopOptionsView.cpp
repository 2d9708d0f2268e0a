/*
 * Builds a top bar whose single group holds the detection-strategy menu, placed after a flexible
 * space so it sits at the trailing edge.
 */
#include "ScanTopOptionsView.h"

#include "BarGroup.h"
#include "DetectStrategyMenu.h"

namespace lumaveil {

ScanTopOptionsView::ScanTopOptionsView(StateManager& state, platform::NotificationCenter& center,
                                       QWidget* parent)
    : ToolTopBar(parent) {
    auto* group = new BarGroup(this);
    menu_ = new DetectStrategyMenu(state, center, group);
    group->addWidget(menu_);
    addFlexibleSpace();
    addGroup(group);
}

}  // namespace lumaveil
