/*
 * Keeps two stacks of before/after pairs. undo moves the top pair onto the redo stack and applies
 * its "before" drawing; redo moves it back and applies its "after" drawing.
 */
#include "PencilUndoManager.h"

namespace platform {

void PencilUndoManager::registerChange(const PencilDrawing& before, const PencilDrawing& after) {
    undoStack_.emplace_back(before, after);
    redoStack_.clear();
}

void PencilUndoManager::undo() {
    if (undoStack_.empty()) return;
    Change change = std::move(undoStack_.back());
    undoStack_.pop_back();
    // Both stacks are settled before the callback runs, so the callback sees the final canUndo and
    // canRedo.
    redoStack_.push_back(change);
    apply_(change.first);
}

void PencilUndoManager::redo() {
    if (redoStack_.empty()) return;
    Change change = std::move(redoStack_.back());
    redoStack_.pop_back();
    undoStack_.push_back(change);
    apply_(change.second);
}

void PencilUndoManager::removeAllActions() {
    undoStack_.clear();
    redoStack_.clear();
}

}  // namespace platform
