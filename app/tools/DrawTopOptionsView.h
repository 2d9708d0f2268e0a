#pragma once

#include "ToolTopBar.h"

#include "editor/StateManager.h"
#include "platform/NotificationCenter.h"

namespace lumaveil {

class EraseView;
class UndoView;

// The draw tool's top bar: undo and erase at the leading edge. The draw tool hears them through the
// notifications alone.
class DrawTopOptionsView : public ToolTopBar {
    Q_OBJECT
public:
    DrawTopOptionsView(StateManager& state, platform::NotificationCenter& center, QWidget* parent = nullptr);

    UndoView* undoView() const { return undo_; }
    EraseView* eraseView() const { return erase_; }

private:
    UndoView* undo_;
    EraseView* erase_;
};

}  // namespace lumaveil
