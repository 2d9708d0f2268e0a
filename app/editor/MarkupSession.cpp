#include "MarkupSession.h"

#include "FilterMarkups.h"
#include "FocusMarkup.h"
#include "MarkupPreferences.h"
#include "ShapeMarkups.h"
#include "StateManager.h"

#include "platform/UserDefaults.h"

#include <algorithm>
#include <memory>

namespace lumaveil {

namespace {

MarkupPreferences currentPreferences() { return MarkupPreferences::read(platform::UserDefaults::standard()); }

// Exact equality: QRectF's own operator is fuzzy, and a box is refused only when it is the same box.
bool contains(const std::vector<QRectF>& rects, const QRectF& box) {
    return std::any_of(rects.begin(), rects.end(), [&](const QRectF& r) {
        return r.x() == box.x() && r.y() == box.y() && r.width() == box.width() && r.height() == box.height();
    });
}

}  // namespace

MarkupSession::MarkupSession(StateManager& state) : state_(state) {}

void MarkupSession::applyCurrentMarkup() { markBoxes(state_.annotateOption(), selectedBoxes()); }

void MarkupSession::applyCurrentMarkupTo(const std::vector<QRectF>& boxes) { markBoxes(state_.annotateOption(), boxes); }

void MarkupSession::redactSelectedRect() { markBoxes(MarkupOption::redact, selectedBoxes()); }
void MarkupSession::highlightSelectedRect() { markBoxes(MarkupOption::highlight, selectedBoxes()); }
void MarkupSession::strikeSelectedRect() { markBoxes(MarkupOption::strikethrough, selectedBoxes()); }
void MarkupSession::underlineSelectedRect() { markBoxes(MarkupOption::underline, selectedBoxes()); }
void MarkupSession::blurSelectedRect() { markBoxes(MarkupOption::blur, selectedBoxes()); }
void MarkupSession::pixelateSelectedRect() { markBoxes(MarkupOption::pixelate, selectedBoxes()); }
void MarkupSession::invertSelectedRect() { markBoxes(MarkupOption::invert, selectedBoxes()); }
void MarkupSession::focusSelectedRect() { markBoxes(MarkupOption::focus, selectedBoxes()); }

std::vector<QRectF> MarkupSession::selectedBoxes() const {
    if (!selectedRect_) return {};
    return {selectedRect_->rect};
}

void MarkupSession::markBoxes(MarkupOption option, const std::vector<QRectF>& boxes) {
    if (option == MarkupOption::focus) return focusBoxes(boxes);
    // Only redact tells the user why it stopped.
    runFrame(option == MarkupOption::redact ? Reporting::popups : Reporting::silent, drawFor(option), boxes);
}

// The drawing with the colours and preferences of this moment, for the worker to run on its own copies.
MarkupSession::Draw MarkupSession::drawFor(MarkupOption option) const {
    const MarkupPreferences prefs = currentPreferences();
    const double p = pointSize_;
    switch (option) {
        case MarkupOption::redact:
            return [prefs, colour = state_.redactColor()](const QImage& shown, const QRectF& box) {
                return ShapeMarkups::redact(shown, box, prefs, colour);
            };
        case MarkupOption::highlight:
            return [prefs, colour = state_.highlightColor()](const QImage& shown, const QRectF& box) {
                return ShapeMarkups::highlight(shown, box, prefs, colour);
            };
        case MarkupOption::strikethrough:
            return [prefs, p, colour = state_.strikeColor()](const QImage& shown, const QRectF& box) {
                return ShapeMarkups::strike(shown, box, p, prefs, colour);
            };
        case MarkupOption::underline:
            return [prefs, p, colour = state_.underlineColor()](const QImage& shown, const QRectF& box) {
                return ShapeMarkups::underline(shown, box, p, prefs, colour);
            };
        case MarkupOption::blur:
            return [radius = prefs.blurRadius](const QImage& shown, const QRectF& box) {
                return FilterMarkups::blur(shown, box, radius);
            };
        case MarkupOption::pixelate:
            return [](const QImage& shown, const QRectF& box) { return FilterMarkups::pixelate(shown, box); };
        case MarkupOption::invert:
        case MarkupOption::focus:
            break;
    }
    return [](const QImage& shown, const QRectF& box) { return FilterMarkups::invert(shown, box); };
}

void MarkupSession::execute(DrawJob job, std::function<void(const QImage&)> then) {
    if (executor_) executor_(std::move(job), std::move(then));
    else then(job());
}

void MarkupSession::finish() {
    if (finished_) finished_();
}

void MarkupSession::runFrame(Reporting reporting, Draw draw, const std::vector<QRectF>& boxes) {
    // Any markup but focus ends a focus sequence, even one that stops below.
    focusedRects_.clear();
    focusBaseImage_ = QImage();

    const bool popups = reporting == Reporting::popups;
    if (shownImage_.isNull() || boxes.empty()) {
        if (popups) showPopup(PopupMessage::error(wrongImageText));
        return finish();
    }
    std::vector<QRectF> fresh;
    for (const QRectF& box : boxes)
        if (!isEdited(box) && !contains(fresh, box)) fresh.push_back(box);
    if (fresh.empty()) {
        if (popups) showPopup(PopupMessage::warning(alreadyEditedText));
        return finish();
    }

    // The worker notes which boxes it could mark (a box outside the image draws nothing); the result
    // comes back on the main thread after the job, so the note is complete when it is read.
    auto marked = std::make_shared<std::vector<QRectF>>();
    execute(
        [draw = std::move(draw), shown = shownImage_, fresh, marked] {
            QImage image = shown;
            for (const QRectF& box : fresh) {
                QImage next = draw(image, box);
                if (next.isNull()) continue;
                image = std::move(next);
                marked->push_back(box);
            }
            return marked->empty() ? QImage() : image;
        },
        [this, marked, popups](const QImage& result) {
            if (result.isNull()) return finish();
            UndoHistory::FailureCallback onFailure;
            if (popups) {
                // The state outlives the session, and a report may come back after it is gone.
                StateManager* state = &state_;
                onFailure = [state](const QString& message) {
                    state->setPopupMessage(PopupMessage::error(message));
                    state->setShowMessagePopup(true);
                };
            }
            state_.history().push(result, onFailure);
            // Recorded even when the history failed: the image on screen is marked either way.
            recordStep(*marked);
            show(result);
            finish();
        });
}

void MarkupSession::focusBoxes(const std::vector<QRectF>& boxes) {
    std::vector<QRectF> fresh;
    for (const QRectF& box : boxes)
        if (!contains(focusedRects_, box) && !isEdited(box) && !contains(fresh, box)) fresh.push_back(box);
    if (fresh.empty()) return finish();
    const QImage base = focusBaseImage_.isNull() ? shownImage_ : focusBaseImage_;
    if (base.isNull()) return finish();

    std::vector<QRectF> holes = focusedRects_;
    holes.insert(holes.end(), fresh.begin(), fresh.end());
    execute([base, holes] { return FocusMarkup::renderFocus(base, holes); },
            [this, base, holes, fresh](const QImage& result) {
                if (result.isNull()) return finish();
                focusBaseImage_ = base;
                focusedRects_ = holes;
                recordStep(fresh);
                state_.history().push(result);
                show(result);
                state_.setCurrentImage(result);
                finish();
            });
}

void MarkupSession::recordStep(const std::vector<QRectF>& boxes) {
    editedRects_.insert(editedRects_.end(), boxes.begin(), boxes.end());
    stepSizes_.push_back(boxes.size());
}

void MarkupSession::undoStep() {
    std::size_t n = 1;
    if (!stepSizes_.empty()) {
        n = stepSizes_.back();
        stepSizes_.pop_back();
    }
    editedRects_.resize(editedRects_.size() - std::min(n, editedRects_.size()));
    if (focusedRects_.empty()) return;
    focusedRects_.resize(focusedRects_.size() - std::min(n, focusedRects_.size()));
    if (focusedRects_.empty()) focusBaseImage_ = QImage();
}

void MarkupSession::clearMarks() {
    editedRects_.clear();
    focusedRects_.clear();
    stepSizes_.clear();
    focusBaseImage_ = QImage();
}

void MarkupSession::showPopup(const PopupMessage& message) {
    // The message first, so the popup never shows the previous text.
    state_.setPopupMessage(message);
    state_.setShowMessagePopup(true);
}

void MarkupSession::show(const QImage& image) {
    shownImage_ = image;
    if (show_) show_(image);
}

bool MarkupSession::isEdited(const QRectF& box) const { return contains(editedRects_, box); }

}  // namespace lumaveil
