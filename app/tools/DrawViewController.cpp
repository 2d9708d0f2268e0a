#include "DrawViewController.h"


#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace lumaveil {

DrawViewController::DrawViewController(StateManager& state, const AppServices& services, QWidget* parent)
    : ToolController(ToolKind::draw, state, services, parent), canvasView_(new platform::PencilCanvas(this)) {
    canvasView_->hide();
}

DrawViewController::~DrawViewController() {
    if (toolPicker_) {
        toolPicker_->setVisible(false, canvasView_);
        toolPicker_->removeObserver(canvasView_);
        if (ownsToolPicker_) delete toolPicker_.data();
    }
}

void DrawViewController::setDrawImage(const QImage& image) {
    canvasView_->setDrawing({});
    adoptImage(image);
    picture_ = image.cacheKey();
    // The view is built now, so the commands are observed before the host returns.
    loadViewIfNeeded();
}

void DrawViewController::viewDidLoad() {
    configureDrawViews();
    observeToolNotifications();
}

void DrawViewController::configureDrawViews() {
    setAttribute(Qt::WA_TranslucentBackground);
    imageView()->setAttribute(Qt::WA_TransparentForMouseEvents);
    imageView()->show();
    canvasView_->raise();
    canvasView_->show();
    connect(canvasView_, &platform::PencilCanvas::drawingDidChange, this,
            &DrawViewController::canvasViewDrawingDidChange);
    layoutDrawViews();
    setUpToolPicker();
}

void DrawViewController::layoutDrawViews() {
    const QRectF area = QRectF(rect()).adjusted(0, 0, isPaletteDocked() ? -paletteColumn : 0, 0);
    const QRect frame = fittedImageRect(originalImage().size(), area).toRect();
    imageView()->setGeometry(frame);
    canvasView_->setGeometry(frame);
    canvasView_->setContentSize(QSizeF(frame.size()));
    placePalette();
}

bool DrawViewController::isPaletteDocked() const {
    return toolPicker_ && !toolPicker_->isWindow() && toolPicker_->window() == window() && window() != this;
}

// In the column at the trailing edge, level with the picture's middle, over whatever the window shows.
void DrawViewController::placePalette() {
    if (!isPaletteDocked() || !toolPicker_->isVisibleFor(canvasView_)) return;
    toolPicker_->adjustSize();
    const int x = width() - paletteColumn + (paletteColumn - toolPicker_->width()) / 2;
    const int y = std::max(0, (height() - toolPicker_->height()) / 2);
    toolPicker_->move(mapTo(toolPicker_->parentWidget(), QPoint(x, y)));
    toolPicker_->raise();
}

void DrawViewController::moveEvent(QMoveEvent* event) {
    ToolController::moveEvent(event);
    placePalette();
}

void DrawViewController::viewDidLayoutSubviews() { layoutDrawViews(); }

void DrawViewController::setUpToolPicker() {
    platform::ToolPicker* picker = nullptr;
    bool created = false;
    if (window() != this || isVisible()) {
        picker = platform::ToolPicker::shared(window());
    } else if (QWidget* key = QApplication::activeWindow()) {
        picker = platform::ToolPicker::shared(key);
    } else {
        picker = new platform::ToolPicker;
        created = true;
    }
    if (!picker) return;
    toolPicker_ = picker;
    ownsToolPicker_ = created;
    picker->addObserver(canvasView_);
    picker->setVisible(true, canvasView_);
    canvasView_->becomeFirstResponder();
    layoutDrawViews();  // the picture makes room for a palette in the window
}

void DrawViewController::showToolPicker() {
    if (!toolPicker_) {
        setUpToolPicker();
        return;
    }
    toolPicker_->setVisible(true, canvasView_);
    canvasView_->becomeFirstResponder();
    placePalette();
}

void DrawViewController::hideToolPicker() {
    if (toolPicker_) toolPicker_->setVisible(false, canvasView_);
    canvasView_->resignFirstResponder();
}

void DrawViewController::viewDidAppear() { showToolPicker(); }

void DrawViewController::viewWillDisappear() {
    hideToolPicker();
    // Only while the document still holds the picture this tool was given: after a deletion or a new
    // picture the history belongs to that, and the old drawing must not come back into it.
    if (picture_ != 0 && document().selectedImage().cacheKey() == picture_)
        commitDrawing();
    else
        canvasView_->setDrawing({});
}

QImage DrawViewController::mergedDrawingImage() const {
    const QImage shown = shownImage();
    if (shown.isNull()) return {};
    const platform::PencilDrawing& drawing = canvasView_->drawing();
    // A canvas without area has no region to map strokes from.
    const QRectF canvasRect(QPointF(0, 0), QSizeF(canvasView_->size()));
    if (drawing.isEmpty() || drawing.bounds().isNull() || canvasRect.isEmpty()) return shown;

    // The strokes are painted as vectors under the canvas-to-image mapping: the same geometry as
    // stretching a rendering of the canvas, without its blur.
    const QImage strokes = drawing.image(canvasRect, shown.size());
    QImage merged(shown.size(), QImage::Format_ARGB32_Premultiplied);
    merged.fill(Qt::transparent);
    QPainter painter(&merged);
    painter.drawImage(QPointF(0, 0), shown);
    painter.drawImage(QPointF(0, 0), strokes);
    return merged;
}

QImage DrawViewController::mergedOrShown() const {
    const QImage merged = mergedDrawingImage();
    return merged.isNull() ? shownImage() : merged;
}

void DrawViewController::commitDrawing() {
    const QImage merged = mergedDrawingImage();
    if (merged.isNull()) return;
    imageView()->setImage(merged);
    canvasView_->setDrawing({});
    document().apply(merged);
}

// Strokes not yet merged are a draft on the picture, a step the undo button can take.
void DrawViewController::canvasViewDrawingDidChange() {
    const bool drawn = !canvasView_->drawing().isEmpty();
    document().showDraft(mergedOrShown(), drawn ? EditorDocument::Draft::undoable : EditorDocument::Draft::none);
}

void DrawViewController::undo() {
    platform::PencilUndoManager& canvasUndo = canvasView_->undoManager();
    if (canvasUndo.canUndo()) {
        canvasUndo.undo();
    } else if (historyCount() >= 2) {
        canvasView_->setDrawing({});
        document().undo();
        followDocument();
    }
}

void DrawViewController::saveImage() {
    hideToolPicker();
    commitDrawing();
    shareShownImage([guard = QPointer<DrawViewController>(this)](bool) {
        if (guard) guard->showToolPicker();
    });
}

void DrawViewController::erase() {
    canvasView_->setDrawing({});
    eraseToOriginal();  // the draw tool's erase leaves the boxes flag alone
    showToolPicker();
}

}  // namespace lumaveil
