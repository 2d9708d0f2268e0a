#pragma once

#include "PencilDrawing.h"

#include <functional>
#include <utility>
#include <vector>

namespace platform {

// The canvas's own undo stack: each entry is one change of the drawing, from before to after.
class PencilUndoManager {
public:
    using Apply = std::function<void(const PencilDrawing&)>;

    explicit PencilUndoManager(Apply apply) : apply_(std::move(apply)) {}

    // A new change drops whatever could have been redone.
    void registerChange(const PencilDrawing& before, const PencilDrawing& after);
    bool canUndo() const { return !undoStack_.empty(); }
    bool canRedo() const { return !redoStack_.empty(); }
    void undo();
    void redo();
    void removeAllActions();

private:
    using Change = std::pair<PencilDrawing, PencilDrawing>;
    Apply apply_;
    std::vector<Change> undoStack_;
    std::vector<Change> redoStack_;
};

}  // namespace platform
