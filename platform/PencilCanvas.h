#pragma once

#include "PencilDrawing.h"
#include "PencilTool.h"
#include "PencilUndoManager.h"

#include <QSizeF>
#include <QWidget>

#include <optional>

namespace platform {

// A transparent drawing surface. Mouse, tablet (with pressure) and touch all draw. Strokes are kept
// as vectors in widget coordinates, so the owner can render any region of the drawing at any scale.
class PencilCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PencilCanvas(QWidget* parent = nullptr);

    const PencilDrawing& drawing() const { return drawing_; }
    // Replaces the drawing from code. The undo stack is emptied, because strokes handed over this
    // way (typically merged into an image) must not come back through an undo. No change signal.
    void setDrawing(const PencilDrawing& drawing);

    PencilTool tool() const { return tool_; }
    void setTool(const PencilTool& tool) { tool_ = tool; }

    PencilUndoManager& undoManager() { return undoManager_; }

    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(const QSizeF& size) { contentSize_ = size; }

    // The canvas that receives the picker's tools and the keyboard.
    bool isFirstResponder() const { return firstResponder_; }
    void becomeFirstResponder();
    void resignFirstResponder();

signals:
    // A stroke ended, or an undo or redo changed the drawing.
    void drawingDidChange();
    void firstResponderChanged(bool isFirstResponder);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;

private:
    void beginStroke(const QPointF& position, qreal pressure);
    void extendStroke(const QPointF& position, qreal pressure);
    void endStroke();
    void applyFromUndo(const PencilDrawing& drawing);

    PencilDrawing drawing_;
    PencilTool tool_;
    PencilUndoManager undoManager_;
    std::optional<PencilStroke> activeStroke_;
    QSizeF contentSize_;
    bool firstResponder_ = false;
};

}  // namespace platform
