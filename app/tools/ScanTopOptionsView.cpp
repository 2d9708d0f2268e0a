#include "ScanTopOptionsView.h"

#include "BarGroup.h"
#include "DetectStrategyMenu.h"

namespace lumaveil {

ScanTopOptionsView::ScanTopOptionsView(StateManager& state, QWidget* parent) : ToolTopBar(parent) {
    auto* group = new BarGroup(this);
    menu_ = new DetectStrategyMenu(state, group);
    group->addWidget(menu_);
    addFlexibleSpace();
    addGroup(group);
}

}  // namespace lumaveil
