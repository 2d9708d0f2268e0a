#pragma once

#include "PencilTool.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QSlider;

namespace platform {

class PencilCanvas;

// A palette of drawing tools (pen, marker, pencil, eraser), ink colours and a width, in one column.
// It is shown while some canvas has asked for it, and hands its tool to every canvas that observes it.
class ToolPicker : public QWidget {
    Q_OBJECT
public:
    // The column's width.
    static constexpr int columnWidth = 96;

    // With a parent: a palette inside that window, placed by the view that shows it, moving with the
    // window. Without one: a floating palette window of its own.
    explicit ToolPicker(QWidget* parent = nullptr);

    // The one picker of a top-level window, inside it, made on first request and released with the window.
    // Can give nothing (see setSharedPickerSource).
    static ToolPicker* shared(QWidget* window);
    // Test seam: where shared() gets its pickers; an empty function restores the default.
    using SharedPickerSource = std::function<ToolPicker*(QWidget* window)>;
    static void setSharedPickerSource(SharedPickerSource source);

    PencilTool selectedTool() const { return tool_; }
    void setSelectedTool(const PencilTool& tool);

    void addObserver(PencilCanvas* canvas);
    void removeObserver(PencilCanvas* canvas);
    bool isObservedBy(const PencilCanvas* canvas) const;

    // Shows the palette for `responder`, or withdraws that request; the palette stays on screen
    // while any canvas still wants it.
    void setVisible(bool visible, PencilCanvas* responder);
    bool isVisibleFor(const PencilCanvas* responder) const;
    using QWidget::setVisible;

    static const QList<QColor>& inkColors();

signals:
    void selectedToolChanged(const PencilTool& tool);

private:
    void buildPalette();
    void syncControls();
    void updateShown();
    void prune();
    void forgetCanvas(QObject* canvas);

    PencilTool tool_;
    // Untyped guards: a canvas being destroyed is no longer a PencilCanvas, and a typed guard would
    // downcast it when it announces its end.
    QList<QPointer<QObject>> observers_;
    QList<QPointer<QObject>> visibleFor_;
    QButtonGroup* kinds_ = nullptr;
    QButtonGroup* colors_ = nullptr;
    QSlider* width_ = nullptr;
};

}  // namespace platform
