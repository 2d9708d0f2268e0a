#pragma once

#include "ToolController.h"

#include "platform/PencilCanvas.h"
#include "platform/ToolPicker.h"

#include <QPointer>

namespace lumaveil {

// The draw tool: a transparent pencil canvas laid exactly over the image view. Strokes stay on the
// canvas until a commit merges them into the image and the history (on share, and on leaving). Inside
// a window, the window's tool palette stands in a column at the tool's trailing edge, beside the
// picture, which is fitted into the rest.
class DrawViewController : public ToolController {
    Q_OBJECT
public:
    explicit DrawViewController(StateManager& state, const AppServices& services, QWidget* parent = nullptr);
    ~DrawViewController() override;

    platform::PencilCanvas* canvasView() const { return canvasView_; }
    platform::ToolPicker* toolPicker() const { return toolPicker_; }
    // The room the palette's column takes at the trailing edge, margins included.
    static constexpr int paletteColumn = platform::ToolPicker::columnWidth + 16;
    // The palette sits in this tool's window, beside the picture.
    bool isPaletteDocked() const;

    void setDrawImage(const QImage& image);

    // The shown image with the strokes stretched from the canvas onto it; the shown image itself
    // when there is nothing to merge, and a null image when nothing is shown.
    QImage mergedDrawingImage() const;
    void commitDrawing();

    void undo() override;
    void saveImage() override;
    void erase() override;

    // The host's update step, and what follows the share sheet and an erase.
    void showToolPicker();

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void viewDidLayoutSubviews() override;
    void moveEvent(QMoveEvent* event) override;

private:
    void configureDrawViews();
    void layoutDrawViews();
    void placePalette();
    void setUpToolPicker();
    void canvasViewDrawingDidChange();
    void hideToolPicker();
    QImage mergedOrShown() const;

    platform::PencilCanvas* canvasView_;
    QPointer<platform::ToolPicker> toolPicker_;
    bool ownsToolPicker_ = false;
    qint64 picture_ = 0;  // the picture this tool was given, by its key
};

}  // namespace lumaveil
