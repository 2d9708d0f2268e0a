/*
 * Builds a single bar group holding undo, a divider and erase, then adds it to the bar.
 */
#include "DrawTopOptionsView.h"

#include "BarGroup.h"
#include "EraseView.h"
#include "UndoView.h"

namespace lumaveil {

DrawTopOptionsView::DrawTopOptionsView(StateManager& state, platform::NotificationCenter& center,
                                       QWidget* parent)
    : ToolTopBar(parent) {
    auto* group = new BarGroup(this);
    undo_ = new UndoView(state, center, group);
    group->addWidget(undo_);
    group->addDivider();
    erase_ = new EraseView(center, group);
    group->addWidget(erase_);
    addGroup(group);
    // Space after the group keeps the group at the leading edge.
    addFlexibleSpace();
}

}  // namespace lumaveil
