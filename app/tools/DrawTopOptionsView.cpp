#include "DrawTopOptionsView.h"

#include "BarGroup.h"
#include "EraseView.h"
#include "UndoView.h"

namespace lumaveil {

DrawTopOptionsView::DrawTopOptionsView(StateManager& state, QWidget* parent) : ToolTopBar(parent) {
    auto* group = new BarGroup(this);
    undo_ = new UndoView(state, group);
    group->addWidget(undo_);
    group->addDivider();
    erase_ = new EraseView(group);
    group->addWidget(erase_);
    addGroup(group);
    addFlexibleSpace();
}

}  // namespace lumaveil
