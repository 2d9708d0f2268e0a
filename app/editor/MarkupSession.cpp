/*
 * Runs one markup request on the canvas's shown image: filters the boxes down to ones not yet
 * edited, hands a drawing job to the optional executor or runs it inline, then records the step
 * and applies the result to the canvas. Edited boxes sit in one flat list with a count per step,
 * so undoStep can drop exactly the last step's boxes. Focus keeps its undimmed base image and
 * every focused box of the current sequence and redraws all holes from that base; any other markup
 * ends the sequence.
 */
#include "MarkupSession.h"

#include "FilterMarkups.h"
#include "FocusMarkup.h"
#include "MarkupPreferences.h"
#include "ShapeMarkups.h"

#include "platform/UserDefaults.h"

#include <algorithm>
#include <memory>

namespace lumaveil {

namespace {

// Exact equality: QRectF's own operator is fuzzy, and a box is refused only when it is the same box.
bool contains(const std::vector<QRectF>& rects, const QRectF& box) {
    return std::any_of(rects.begin(), rects.end(), [&](const QRectF& r) {
        return r.x() == box.x() && r.y() == box.y() && r.width() == box.width() && r.height() == box.height();
    });
}

}  // namespace

MarkupSession::MarkupSession(MarkupCanvas& canvas) : canvas_(canvas) {}

void MarkupSession::mark(const std::vector<QRectF>& boxes, MarkupOption option, Done done) {
    // Focus takes its own path because its holes build on the earlier focused boxes instead of
    // ending the sequence.
    if (option == MarkupOption::focus) return focusBoxes(boxes, std::move(done));
    // Only redact tells the user why it stopped.
    runFrame(option == MarkupOption::redact ? Reporting::popups : Reporting::silent, drawFor(option), boxes,
             std::move(done));
}

QColor MarkupSession::colourFor(MarkupOption option) const { return colours_ ? colours_(option) : QColor(Qt::black); }

// The drawing with the colours and preferences of this moment, for the worker to run on its own copies.
MarkupSession::Draw MarkupSession::drawFor(MarkupOption option) const {
    // Read at each call, so a changed setting applies from the next markup on; without a
    // preferences source the struct's defaults apply.
    const MarkupPreferences prefs =
        preferences_ ? MarkupPreferences::read(*preferences_) : MarkupPreferences();
    const double p = canvas_.pointSize();
    const QColor colour = colourFor(option);
    switch (option) {
        case MarkupOption::redact:
            return [prefs, colour](const QImage& shown, const QRectF& box) {
                return ShapeMarkups::redact(shown, box, prefs, colour);
            };
        case MarkupOption::highlight:
            return [prefs, colour](const QImage& shown, const QRectF& box) {
                return ShapeMarkups::highlight(shown, box, prefs, colour);
            };
        case MarkupOption::strikethrough:
            return [prefs, p, colour](const QImage& shown, const QRectF& box) {
                return ShapeMarkups::strike(shown, box, p, prefs, colour);
            };
        case MarkupOption::underline:
            return [prefs, p, colour](const QImage& shown, const QRectF& box) {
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

// An executor may run the job elsewhere and call `then` later; without one the job runs here and
// `then` fires before execute returns.
void MarkupSession::execute(DrawJob job, std::function<void(const QImage&)> then) {
    if (executor_) executor_(std::move(job), std::move(then));
    else then(job());
}

void MarkupSession::runFrame(Reporting reporting, Draw draw, const std::vector<QRectF>& boxes, Done done) {
    auto finish = [done] {
        if (done) done();
    };
    // Any markup but focus ends a focus sequence, even one that stops below.
    endFocusSequence();

    const bool popups = reporting == Reporting::popups;
    const QImage shown = canvas_.shownImage();
    // The wrong-image error is posted only when reporting popups; done still runs.
    if (shown.isNull() || boxes.empty()) {
        if (popups) canvas_.postMessage(PopupMessage::error(wrongImageText));
        return finish();
    }
    std::vector<QRectF> fresh;
    for (const QRectF& box : boxes)
        if (!isEdited(box) && !contains(fresh, box)) fresh.push_back(box);
    if (fresh.empty()) {
        if (popups) canvas_.postMessage(PopupMessage::warning(alreadyEditedText));
        return finish();
    }

    // The worker notes which boxes it could mark (a box outside the image draws nothing); the result
    // comes back on the main thread after the job, so the note is complete when it is read.
    auto marked = std::make_shared<std::vector<QRectF>>();
    execute(
        [draw = std::move(draw), shown, fresh, marked] {
            QImage image = shown;
            for (const QRectF& box : fresh) {
                // Each box draws over the previous result; a null draw keeps the last good image,
                // so one unmarkable box skips without undoing the others.
                QImage next = draw(image, box);
                if (next.isNull()) continue;
                image = std::move(next);
                marked->push_back(box);
            }
            // Null when no box drew, so the callback finishes without recording a step.
            return marked->empty() ? QImage() : image;
        },
        [this, marked, popups, finish](const QImage& result) {
            if (result.isNull()) return finish();
            // Recorded even when the history failed: the image on screen is marked either way.
            recordStep(*marked);
            canvas_.apply(result, popups);
            finish();
        });
}

void MarkupSession::focusBoxes(const std::vector<QRectF>& boxes, Done done) {
    auto finish = [done] {
        if (done) done();
    };
    std::vector<QRectF> fresh;
    for (const QRectF& box : boxes)
        if (!contains(focusedRects_, box) && !isEdited(box) && !contains(fresh, box)) fresh.push_back(box);
    if (fresh.empty()) return finish();
    // Later focuses reuse the stored undimmed base, so earlier dimming is never compounded.
    const QImage base = focusBaseImage_.isNull() ? canvas_.shownImage() : focusBaseImage_;
    if (base.isNull()) return finish();

    // The render gets every hole of the sequence, two focused boxes plus one fresh make three, but
    // only the fresh box is recorded as the step.
    std::vector<QRectF> holes = focusedRects_;
    holes.insert(holes.end(), fresh.begin(), fresh.end());
    execute([base, holes] { return FocusMarkup::renderFocus(base, holes); },
            [this, base, holes, fresh, finish](const QImage& result) {
                if (result.isNull()) return finish();
                // Committed only after a non-null render, so a failed render leaves the sequence
                // unchanged.
                focusBaseImage_ = base;
                focusedRects_ = holes;
                recordStep(fresh);
                canvas_.apply(result, false);
                finish();
            });
}

void MarkupSession::recordStep(const std::vector<QRectF>& boxes) {
    editedRects_.insert(editedRects_.end(), boxes.begin(), boxes.end());
    stepSizes_.push_back(boxes.size());
}

void MarkupSession::undoStep() {
    // With no step on record one box is dropped; the min caps the count so resize never
    // underflows.
    std::size_t n = 1;
    if (!stepSizes_.empty()) {
        n = stepSizes_.back();
        stepSizes_.pop_back();
    }
    editedRects_.resize(editedRects_.size() - std::min(n, editedRects_.size()));
    if (focusedRects_.empty()) return;
    // Focused boxes shrink by the same count: a step of 2 over 3 focused boxes leaves 1; emptying
    // them drops the base so the next focus starts from the shown image.
    focusedRects_.resize(focusedRects_.size() - std::min(n, focusedRects_.size()));
    if (focusedRects_.empty()) focusBaseImage_ = QImage();
}

void MarkupSession::endFocusSequence() {
    focusedRects_.clear();
    focusBaseImage_ = QImage();
}

void MarkupSession::clearMarks() {
    editedRects_.clear();
    stepSizes_.clear();
    endFocusSequence();
}

bool MarkupSession::isEdited(const QRectF& box) const { return contains(editedRects_, box); }

}  // namespace lumaveil
