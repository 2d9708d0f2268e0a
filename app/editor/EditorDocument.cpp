#include "EditorDocument.h"

#include "MarkupSession.h"
#include "TextDetection.h"

#include <cmath>

namespace lumaveil {

EditorDocument::EditorDocument(ImageSaver saver, QObject* parent)
    : QObject(parent), history_(std::move(saver)), markup_(std::make_unique<MarkupSession>(*this)) {}

EditorDocument::~EditorDocument() = default;

void EditorDocument::open(const QImage& image) {
    original_ = image;
    setBoxesShown(false);
    forgetRecognition();
    markup_->clearMarks();
    if (image.isNull()) history_.clear();
    else history_.resetTo(image);
    shown_ = image;
    emit opened();
    emit imageChanged();
}

void EditorDocument::show(const QImage& image) {
    shown_ = image;
    emit imageChanged();
}

void EditorDocument::undo() { show(history_.undo()); }

void EditorDocument::erase() {
    setBoxesShown(false);
    if (!history_.original().isNull()) show(history_.eraseToOriginal());
}

void EditorDocument::setBoxesShown(bool shown) {
    if (boxesShown_ == shown) return;
    boxesShown_ = shown;
    emit boxesChanged();
}

void EditorDocument::setSelectedImage(const QImage& image) {
    emit imageDataWillChange();
    selectedImage_ = image;
    emit selectedImageChanged();
}

void EditorDocument::setCurrentImage(const QImage& image) {
    emit imageDataWillChange();
    currentImage_ = image;
    emit currentImageChanged();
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
    if (std::isfinite(value) && value > 0) pointSize_ = value;
}

void EditorDocument::mark(const DetectedRect& box, MarkupOption option, Done done) {
    select(box);
    markSelected(option, std::move(done));
}

void EditorDocument::markSelected(MarkupOption option, Done done) {
    std::vector<QRectF> boxes;
    if (selectedRect_) boxes.push_back(selectedRect_->rect);
    markup_->mark(boxes, option, std::move(done));
}

void EditorDocument::mark(const std::vector<QRectF>& boxes, MarkupOption option, Done done) {
    markup_->mark(boxes, option, std::move(done));
}

}  // namespace lumaveil
