/*
 * A widget that turns mouse and tablet input into strokes. A press starts an in-progress stroke,
 * kept apart from the committed drawing, and moves append points to it. A release commits the
 * stroke in one step and hands the before and after drawings to the undo manager. The manager's
 * callback writes drawings back through applyFromUndo. Each paint renders the committed strokes
 * plus the in-progress one onto a fresh transparent layer.
 */
#include "PencilCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>

namespace platform {

PencilCanvas::PencilCanvas(QWidget* parent)
    : QWidget(parent), undoManager_([this](const PencilDrawing& d) { applyFromUndo(d); }) {
    // With no background fill, whatever lies under the widget shows through wherever there is no
    // ink.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PencilCanvas::setDrawing(const PencilDrawing& drawing) {
    // Any in-progress stroke is dropped, so a later release cannot commit it on top of the new
    // drawing.
    activeStroke_.reset();
    drawing_ = drawing;
    undoManager_.removeAllActions();
    update();
}

void PencilCanvas::becomeFirstResponder() {
    // Focus is requested on every call, but the signal fires only when the state actually changes.
    setFocus(Qt::OtherFocusReason);
    if (firstResponder_) return;
    firstResponder_ = true;
    emit firstResponderChanged(true);
}

void PencilCanvas::resignFirstResponder() {
    clearFocus();
    if (!firstResponder_) return;
    firstResponder_ = false;
    emit firstResponderChanged(false);
}

void PencilCanvas::paintEvent(QPaintEvent*) {
    // A copy, so the in-progress stroke is shown without being committed.
    PencilDrawing shown = drawing_;
    if (activeStroke_) shown.append(*activeStroke_);
    if (shown.isEmpty()) return;
    // Rendered on a layer of its own, so an eraser clears ink and never the image underneath.
    const qreal dpr = devicePixelRatioF();
    // For example, a 200×100 widget at ratio 2 renders a 400×200 image. Setting the ratio below
    // makes it draw back at the widget's logical size.
    QImage layer = shown.image(QRectF(rect()), dpr);
    if (layer.isNull()) return;
    layer.setDevicePixelRatio(dpr);
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), layer);
}

void PencilCanvas::mousePressEvent(QMouseEvent* event) {
    // Other buttons neither start nor end a stroke. Moves need no button test because extendStroke
    // ignores them when no stroke is active.
    if (event->button() != Qt::LeftButton) return;
    beginStroke(event->position(), 1);
}

void PencilCanvas::mouseMoveEvent(QMouseEvent* event) { extendStroke(event->position(), 1); }

void PencilCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The release position is added (unless it repeats the last point) before the stroke is
    // committed.
    extendStroke(event->position(), 1);
    endStroke();
}

void PencilCanvas::tabletEvent(QTabletEvent* event) {
    // Accepted, so Qt does not also deliver the same motion as mouse events.
    event->accept();
    // A reported pressure of zero or less is drawn as full pressure.
    const qreal pressure = event->pressure() > 0 ? event->pressure() : 1;
    switch (event->type()) {
    case QEvent::TabletPress: beginStroke(event->position(), pressure); break;
    case QEvent::TabletMove: extendStroke(event->position(), pressure); break;
    // Unlike a mouse release, a tablet release adds no final point.
    case QEvent::TabletRelease: endStroke(); break;
    default: break;
    }
}

void PencilCanvas::beginStroke(const QPointF& position, qreal pressure) {
    // A new press replaces, and so discards, any stroke not yet ended.
    activeStroke_ = PencilStroke{tool_, {{position, pressure}}};
    update();
}

void PencilCanvas::extendStroke(const QPointF& position, qreal pressure) {
    if (!activeStroke_) return;
    // Repeated positions are skipped, so a click without motion leaves a single point, which
    // renders as a dot.
    if (activeStroke_->points.back().position == position) return;
    activeStroke_->points.append({position, pressure});
    update();
}

void PencilCanvas::endStroke() {
    if (!activeStroke_) return;
    // The drawing is copied before the append so that an undo can restore it.
    const PencilDrawing before = drawing_;
    drawing_.append(*activeStroke_);
    activeStroke_.reset();
    undoManager_.registerChange(before, drawing_);
    update();
    emit drawingDidChange();
}

// Nothing is registered here, so undo and redo do not push new changes onto the stacks.
void PencilCanvas::applyFromUndo(const PencilDrawing& drawing) {
    drawing_ = drawing;
    update();
    emit drawingDidChange();
}

}  // namespace platform
