#include "MarkupSession.h"

#include "FilterMarkups.h"
#include "FocusMarkup.h"
#include "MarkupPreferences.h"
#include "ShapeMarkups.h"
#include "StateManager.h"

#include "platform/UserDefaults.h"

#include <algorithm>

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

void MarkupSession::applyCurrentMarkup() {
    switch (state_.annotateOption()) {
        case MarkupOption::redact: return redactSelectedRect();
        case MarkupOption::highlight: return highlightSelectedRect();
        case MarkupOption::strikethrough: return strikeSelectedRect();
        case MarkupOption::underline: return underlineSelectedRect();
        case MarkupOption::blur: return blurSelectedRect();
        case MarkupOption::pixelate: return pixelateSelectedRect();
        case MarkupOption::invert: return invertSelectedRect();
        case MarkupOption::focus: return focusSelectedRect();
    }
}

void MarkupSession::redactSelectedRect() {
    const QColor colour = state_.redactColor();
    runFrame(Reporting::popups, [colour, prefs = currentPreferences()](const QImage& shown, const QRectF& box) {
        return ShapeMarkups::redact(shown, box, prefs, colour);
    });
}

void MarkupSession::highlightSelectedRect() {
    const QColor colour = state_.highlightColor();
    runFrame(Reporting::silent, [colour, prefs = currentPreferences()](const QImage& shown, const QRectF& box) {
        return ShapeMarkups::highlight(shown, box, prefs, colour);
    });
}

void MarkupSession::strikeSelectedRect() {
    const QColor colour = state_.strikeColor();
    runFrame(Reporting::silent, [colour, p = pointSize_, prefs = currentPreferences()](const QImage& shown, const QRectF& box) {
        return ShapeMarkups::strike(shown, box, p, prefs, colour);
    });
}

void MarkupSession::underlineSelectedRect() {
    const QColor colour = state_.underlineColor();
    runFrame(Reporting::silent, [colour, p = pointSize_, prefs = currentPreferences()](const QImage& shown, const QRectF& box) {
        return ShapeMarkups::underline(shown, box, p, prefs, colour);
    });
}

void MarkupSession::blurSelectedRect() {
    runFrame(Reporting::silent, [radius = currentPreferences().blurRadius](const QImage& shown, const QRectF& box) {
        return FilterMarkups::blur(shown, box, radius);
    });
}

void MarkupSession::pixelateSelectedRect() {
    runFrame(Reporting::silent, [](const QImage& shown, const QRectF& box) { return FilterMarkups::pixelate(shown, box); });
}

void MarkupSession::invertSelectedRect() {
    runFrame(Reporting::silent, [](const QImage& shown, const QRectF& box) { return FilterMarkups::invert(shown, box); });
}

void MarkupSession::execute(DrawJob job, std::function<void(const QImage&)> then) {
    if (executor_) executor_(std::move(job), std::move(then));
    else then(job());
}

void MarkupSession::finish() {
    if (finished_) finished_();
}

void MarkupSession::runFrame(Reporting reporting, Draw draw) {
    // Any markup but focus ends a focus sequence, even one that stops below.
    focusedRects_.clear();
    focusBaseImage_ = QImage();

    const bool popups = reporting == Reporting::popups;
    if (shownImage_.isNull() || !selectedRect_) {
        if (popups) showPopup(PopupMessage::error(wrongImageText));
        return finish();
    }
    const QRectF box = selectedRect_->rect;
    if (isEdited(box)) {
        if (popups) showPopup(PopupMessage::warning(alreadyEditedText));
        return finish();
    }

    execute([draw = std::move(draw), shown = shownImage_, box] { return draw(shown, box); },
            [this, box, popups](const QImage& result) {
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
                editedRects_.push_back(box);
                show(result);
                finish();
            });
}

void MarkupSession::focusSelectedRect() {
    if (!selectedRect_) return finish();
    const QRectF box = selectedRect_->rect;
    if (contains(focusedRects_, box) || isEdited(box)) return finish();
    const QImage base = focusBaseImage_.isNull() ? shownImage_ : focusBaseImage_;
    if (base.isNull()) return finish();

    std::vector<QRectF> holes = focusedRects_;
    holes.push_back(box);
    execute([base, holes] { return FocusMarkup::renderFocus(base, holes); },
            [this, base, holes, box](const QImage& result) {
                if (result.isNull()) return finish();
                focusBaseImage_ = base;
                focusedRects_ = holes;
                editedRects_.push_back(box);
                state_.history().push(result);
                show(result);
                state_.setCurrentImage(result);
                finish();
            });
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
