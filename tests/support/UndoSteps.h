#pragma once

#include "editor/StateManager.h"

#include <QImage>

namespace testsupport {

// Puts `steps` real entries (at most eight) in the document's history, keeping its original, so the
// undo button offers that many; 0 empties it.
inline void holdUndoSteps(lumaveil::StateManager& state, int steps) {
    lumaveil::UndoHistory& history = state.history();
    const QImage original = history.original();
    history.clear();
    history.setOriginal(original);
    QImage entry(4, 4, QImage::Format_RGB32);
    entry.fill(Qt::gray);
    for (int i = 0; i < steps; ++i) history.push(entry);
}

}  // namespace testsupport
