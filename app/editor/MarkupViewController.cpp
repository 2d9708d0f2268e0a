/*
 * The markup tool's controller takes the recognised word boxes from its base class, turns a tap or
 * a text search into a selection and has the session apply the current markup to it. It keeps the
 * undo history files and the session's marks in step. A new image, an undo, an erase or a return
 * to the original each trims or clears the edited boxes, the focus sequence and the focus base
 * image along with the history. The image with the recognised boxes drawn in is kept as its own
 * history entry, named by boxesEntry_, so it can leave the history alone. Most commands end by
 * publishing the history's size.
 */
#include "MarkupViewController.h"

#include "Haptics.h"
#include "ImageSaver.h"

#include <QFileInfo>
#include "TextDetection.h"
#include "ToolCommands.h"

namespace lumaveil {

// The session reaches the screen through the image view, so whatever it draws is shown there.
MarkupViewController::MarkupViewController(platform::TextRecognizer& recognizer, StateManager& state, QWidget* parent)
    : TextImageController(recognizer, state, parent), session_(state) {
    session_.setShowImage([this](const QImage& image) { imageView_->setImage(image); });
}

// Marks from the previous picture would point at boxes that no longer exist, so they are all
// dropped here. The boxes entry is forgotten too.
void MarkupViewController::setMarkupImage(const QImage& image) {
    takeImage(image);
    session_.editedRects().clear();
    session_.focusedRects().clear();
    session_.setFocusBaseImage(QImage());
    session_.setSelectedRect(std::nullopt);
    boxesEntry_.reset();
}

// The session draws on its own copy of the shown image, so each displayed image must reach it
// before the next markup runs.
void MarkupViewController::showImage(const QImage& image) {
    TextImageController::showImage(image);
    session_.setShownImage(image);
}

// The controller and the session hold the same selection, so the markup lands on the box the view
// has selected.
void MarkupViewController::select(const std::optional<DetectedRect>& box) {
    selectedRect_ = box;
    session_.setSelectedRect(box);
}

// Views and interaction are ready before recognition starts; each tool command is then routed to
// its member.
void MarkupViewController::runSetup() {
    configureViews();
    attachInteraction(true);
    recognizeText();
    observeToolNotification(this, ToolNotification::undo, &MarkupViewController::undo);
    observeToolNotification(this, ToolNotification::save, &MarkupViewController::saveImage);
    observeToolNotification(this, ToolNotification::toggleShowingBoundingBox,
                            &MarkupViewController::toggleShowingBoundingbox);
    observeToolNotification(this, ToolNotification::toggleDetectingType, &MarkupViewController::toggleDetectingType);
    observeToolNotification(this, ToolNotification::erase, &MarkupViewController::erase);
    observeToolNotification(this, ToolNotification::markupByText, &MarkupViewController::markupByText);
}

// The recognised image becomes the first history entry before it is shown. The point size from
// cutting the boxes goes to the session so that strikes and underlines match the text.
void MarkupViewController::applyObservations(const std::vector<platform::TextObservation>& observations,
                                             DetectStrategy strategy, const QImage& image) {
    observations_ = observations;
    cutBoxes(strategy);
    session_.setPointSize(pointSize_);
    ImageSaver::saveUndoImage(image);
    showImage(image);
    publishImagesCount();
}

// The tap is handled here as a markup, and false is always returned so that no other interaction
// begins on it.
bool MarkupViewController::shouldBeginAt(QPointF point, platform::ImageAnalysisInteraction::InteractionTypes) {
    handleMarkupTap(point);
    return false;
}

// This only acts in the annotate category when an image is shown. A miss clears the selection, but
// only if there were boxes to select. A hit selects the box, applies the current markup and gives
// a soft haptic.
void MarkupViewController::handleMarkupTap(QPointF point) {
    if (state_.categoryOption() != CategoryOption::annotate) return;
    if (shownImage().isNull()) return;
    const bool hadBoxes = !detectedRects_.empty();
    const auto hit = hitTest(point);
    if (!hit) {
        if (hadBoxes) select(std::nullopt);
        return;
    }
    select(hit);
    session_.applyCurrentMarkup();
    Haptics::shared().impact(platform::ImpactStyle::Soft);
}

// There are three cases. If the drawn boxes are the newest entry, they are removed and the boxes
// are hidden. If removing an entry empties the history, it is rebuilt from the original. Otherwise
// the newest remaining entry is shown and one edited box and one focused box are taken back. The
// focus base image is dropped once the focus sequence empties.
void MarkupViewController::undo() {
    const QStringList entries = ImageSaver::listUndoImages();
    if (!entries.isEmpty()) {
        // The boxes' own entry goes first; a markup made on top of the boxes is an ordinary step.
        const bool boxesAreNewest =
            state_.showBoundingBox() && boxesEntry_ && QFileInfo(*boxesEntry_) == QFileInfo(entries.first());
        ImageSaver::removeNewestUndoImage();
        if (boxesAreNewest) {
            boxesEntry_.reset();
            showNewestEntryOrOriginal();
            state_.setShowBoundingBox(false);
        } else if (ImageSaver::listUndoImages().isEmpty() && !originalImage_.isNull()) {
            resetHistoryToOriginal();
        } else {
            showNewestEntryOrOriginal();
            auto& edited = session_.editedRects();
            if (!edited.empty()) edited.pop_back();
            auto& focused = session_.focusedRects();
            if (!focused.empty()) {
                focused.pop_back();
                if (focused.empty()) session_.setFocusBaseImage(QImage());
            }
        }
    }
    // This runs even when the history was already empty, so the count and the current image are
    // republished.
    publishImagesCount();
    state_.setCurrentImage(shownImage());
}

// Only the original is left in the history. All marks and the boxes entry are forgotten because
// they referred to images that are now gone.
void MarkupViewController::resetHistoryToOriginal() {
    showImage(originalImage_);
    ImageSaver::removeAllUndoImages();
    ImageSaver::saveUndoImage(originalImage_);
    session_.editedRects().clear();
    session_.focusedRects().clear();
    session_.setFocusBaseImage(QImage());
    boxesEntry_.reset();
}

// The selection is cleared first so that a box from the old layout is never marked. Showing the
// boxes adds a history entry; hiding them cuts the boxes again and removes only that entry.
void MarkupViewController::toggleShowingBoundingbox() {
    select(std::nullopt);
    state_.setShowBoundingBox(!state_.showBoundingBox());
    if (state_.showBoundingBox()) {
        drawBoundingBoxes(state_.detectStrategy());
    } else {
        cutBoxes(state_.detectStrategy());
        session_.setPointSize(pointSize_);
        removeBoxesEntry();
    }
    publishImagesCount();
}

// The old boxes entry leaves first, so that a redraw under the new strategy leaves only one boxes
// entry in the history.
void MarkupViewController::toggleDetectingType() {
    if (state_.showBoundingBox()) removeBoxesEntry();
    select(std::nullopt);
    cutOrDrawBoxes();
    publishImagesCount();
}

void MarkupViewController::cutOrDrawBoxes() {
    if (state_.showBoundingBox()) {
        drawBoundingBoxes(state_.detectStrategy());
    } else {
        cutBoxes(state_.detectStrategy());
        session_.setPointSize(pointSize_);
    }
}

// With no result, nothing changes. With a null image, the boxes and point size still update but no
// history entry is made.
void MarkupViewController::drawBoundingBoxes(DetectStrategy strategy) {
    const auto drawn = lumaveil::drawBoundingBoxes(observations_, shownImage(), strategy, pointSize_);
    if (!drawn) return;
    detectedRects_ = drawn->detection.rects;
    pointSize_ = drawn->detection.pointSize;
    session_.setPointSize(pointSize_);
    if (drawn->image.isNull()) return;
    boxesEntry_ = ImageSaver::saveUndoImage(drawn->image);
    showImage(drawn->image);
    publishImagesCount();
}

void MarkupViewController::removeBoxesEntry() {
    // Only the boxes' own image leaves the history: an edit made meanwhile stays.
    if (boxesEntry_) ImageSaver::removeUndoImage(*boxesEntry_);
    boxesEntry_.reset();
    showNewestEntryOrOriginal();
}

// The boxes are hidden first so that resetting to the original does not keep a drawn-boxes state.
// The marks are also cleared when there is no original.
void MarkupViewController::erase() {
    if (state_.showBoundingBox()) state_.setShowBoundingBox(false);
    if (!originalImage_.isNull()) resetHistoryToOriginal();
    session_.editedRects().clear();
    session_.focusedRects().clear();
    session_.setFocusBaseImage(QImage());
    boxesEntry_.reset();
    publishImagesCount();
    state_.setCurrentImage(shownImage());
}

// Matching is whole-word and case-insensitive, so "Total" marks "total" and "TOTAL" but not
// "totals". Each match is marked in turn, and the selection is cleared at the end. A value that is
// not a string is ignored.
void MarkupViewController::markupByText(const platform::Notification& notification) {
    if (state_.categoryOption() != CategoryOption::annotate) return;
    const QVariant value = notification.userInfo.value(ToolNotification::searchTextKey);
    if (value.typeId() != QMetaType::QString) return;
    const QString needle = value.toString().toLower();
    const std::vector<DetectedRect> boxes = detectedRects_;  // markups may not change it, but never iterate live
    for (const DetectedRect& box : boxes) {
        if (box.word.toLower() != needle) continue;
        select(box);
        session_.applyCurrentMarkup();
        Haptics::shared().impact(platform::ImpactStyle::Soft);
    }
    select(std::nullopt);
}

}  // namespace lumaveil
