/*
 * Holds the picture being edited and routes every change through a few verbs that keep the shown
 * image, the undo history, the recognised text and the markup marks in step. open and takeUp reset
 * the text and history for a new picture. apply records an edit in UndoHistory. showDraft and undo
 * adjust what the undo button offers. publishUndoSteps emits undoStepsChanged only when that count
 * really changes. Recognition results are stored as observations and cut into boxes, and mark
 * passes the chosen boxes on to MarkupSession, which draws through this object as its
 * MarkupCanvas.
 */
#include "EditorDocument.h"

#include "ImageResizers.h"
#include "TextDetection.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace lumaveil {

// history_ is declared before markup_, so the history exists before the markup session is built
// with this document as its canvas.
EditorDocument::EditorDocument(ImageSaver saver, QObject* parent)
    : QObject(parent),
      history_(std::move(saver)),
      markup_(std::make_unique<MarkupSession>(static_cast<MarkupCanvas&>(*this))) {
    // Any change to the history's entries ends a draft and republishes the undo step count.
    connect(&history_, &UndoHistory::entriesChanged, this, &EditorDocument::entriesChanged);
}

EditorDocument::~EditorDocument() = default;

void EditorDocument::open(const QImage& image) {
    // Reopening the picture already open is ignored by cache key, but a null image always passes,
    // so closing still clears everything.
    if (!image.isNull() && image.cacheKey() == selected_.cacheKey()) return;
    const QImage picture = resizedToMaxDimension(image, maxDimension);
    // Listeners hear this before selected_ and shown_ are replaced.
    emit imageDataWillChange();
    selected_ = picture;
    shown_ = picture;
    forgetText();
    history_.clear();
    history_.setOriginal(picture);
    emit opened();
    emit imageChanged();
}

void EditorDocument::takeUp(const QImage& image, Entries entries) {
    forgetText();
    // startOver resets the history to this image; keep only swaps the original and leaves the
    // entries alone.
    if (entries == Entries::startOver) history_.resetTo(image);
    else history_.setOriginal(image);
    show(image);
}

void EditorDocument::forgetText() {
    setBoxesShown(false);
    forgetRecognition();
    markup_->clearMarks();
}

void EditorDocument::show(const QImage& image) {
    emit imageDataWillChange();
    shown_ = image;
    emit imageChanged();
}

void EditorDocument::apply(const QImage& image, bool reportFailure) {
    UndoHistory::FailureCallback onFailure;
    if (reportFailure) {
        // A report may come back after the document is gone.
        onFailure = [document = QPointer<EditorDocument>(this)](const QString& message) {
            if (document) document->postMessage(PopupMessage::error(message));
        };
    }
    history_.push(image, onFailure);
    show(image);
}

void EditorDocument::showDraft(const QImage& image, Draft draft) {
    draft_ = draft;
    publishUndoSteps();
    show(image);
}

void EditorDocument::undo() {
    const int before = history_.count();
    const QImage newest = history_.undo();
    // history_.undo() runs first; with nothing to undo, the marks and screen stay as they are.
    if (before == 0) return;
    // An undo from one entry with an original present leaves the history at the original, so every
    // mark goes rather than one step.
    if (before == 1 && !history_.original().isNull()) markup_->clearMarks();  // started again at the original
    else markup_->undoStep();
    show(newest);
}

void EditorDocument::erase() {
    markup_->clearMarks();
    const QImage original = history_.eraseToOriginal();
    // A null original means there is nothing to go back to, so the image on screen stays.
    if (!original.isNull()) show(original);
}

int EditorDocument::undoSteps() const {
    switch (draft_) {
        case Draft::none: break;
        // For example, 0 or 1 entries give 2 steps and 4 entries give 4.
        case Draft::undoable: return std::max(history_.count(), 2);
        case Draft::final: return 1;
    }
    return history_.count();
}

// Undo and erase with nothing to do still settle the count on what the history holds.
void EditorDocument::entriesChanged() {
    draft_ = Draft::none;
    publishUndoSteps();
}

void EditorDocument::publishUndoSteps() {
    const int steps = undoSteps();
    // publishedSteps_ starts at 0, so the signal fires only when the count actually moves.
    if (steps == publishedSteps_) return;
    publishedSteps_ = steps;
    emit undoStepsChanged(steps);
}

void EditorDocument::setBoxesShown(bool shown) {
    if (boxesShown_ == shown) return;
    boxesShown_ = shown;
    emit boxesChanged();
}

void EditorDocument::applyRecognition(const std::vector<platform::TextObservation>& observations,
                                      DetectStrategy strategy) {
    observations_ = observations;
    cutBoxes(strategy);
}

void EditorDocument::forgetRecognition() {
    observations_.clear();
    detectedRects_.clear();
    selectedRect_.reset();
}

bool EditorDocument::cutBoxes(DetectStrategy strategy) {
    // Both cutters read the current point size; an empty result leaves the boxes, point size and
    // strategy untouched.
    const auto detection = strategy == DetectStrategy::perLine ? detectLines(observations_, shown_, pointSize_)
                                                               : detectWords(observations_, shown_, pointSize_);
    if (!detection) return false;
    detectedRects_ = detection->rects;
    setPointSize(detection->pointSize);
    cutStrategy_ = strategy;
    return true;
}

bool EditorDocument::cutOverlayBoxes(DetectStrategy strategy) {
    const auto drawn = drawBoundingBoxes(observations_, shown_, strategy, pointSize_);
    if (!drawn) return false;
    detectedRects_ = drawn->detection.rects;
    setPointSize(drawn->detection.pointSize);
    cutStrategy_ = strategy;
    return true;
}

void EditorDocument::setPointSize(double value) {
    // NaN, infinity, 0 or -3 are ignored; 12.5 is stored.
    if (std::isfinite(value) && value > 0) pointSize_ = value;
}

void EditorDocument::mark(const DetectedRect& box, MarkupOption option, Done done) {
    // The box stays selected after marking, since markups never clear the selection.
    select(box);
    markSelected(option, std::move(done));
}

void EditorDocument::markSelected(MarkupOption option, Done done) {
    std::vector<QRectF> boxes;
    // With no selection, an empty list goes to the markup session.
    if (selectedRect_) boxes.push_back(selectedRect_->rect);
    markup_->mark(boxes, option, std::move(done));
}

void EditorDocument::mark(const std::vector<QRectF>& boxes, MarkupOption option, Done done) {
    markup_->mark(boxes, option, std::move(done));
}

}  // namespace lumaveil
