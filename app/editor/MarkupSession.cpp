#include "MarkupSession.h"

#include "FilterMarkups.h"
#include "FocusMarkup.h"
#include "MarkupPreferences.h"
#include "ShapeMarkups.h"
#include "EditorDocument.h"

#include "platform/UserDefaults.h"

#include <QPointer>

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

MarkupSession::MarkupSession(EditorDocument& document) : document_(document) {}

const QImage& MarkupSession::shownImage() const { return document_.shownImage(); }
const std::optional<DetectedRect>& MarkupSession::selectedRect() const { return document_.selectedRect(); }
const std::vector<QRectF>& MarkupSession::editedRects() const { return document_.editedRects(); }
const std::vector<QRectF>& MarkupSession::focusedRects() const { return document_.focusedRects(); }
const QImage& MarkupSession::focusBaseImage() const { return document_.focusBaseImage(); }
double MarkupSession::pointSize() const { return document_.pointSize(); }

void MarkupSession::mark(const std::vector<QRectF>& boxes, MarkupOption option, Done done) {
    if (option == MarkupOption::focus) return focusBoxes(boxes, std::move(done));
    // Only redact tells the user why it stopped.
    runFrame(option == MarkupOption::redact ? Reporting::popups : Reporting::silent, drawFor(option), boxes,
             std::move(done));
}

QColor MarkupSession::colourFor(MarkupOption option) const { return colours_ ? colours_(option) : QColor(Qt::black); }

// The drawing with the colours and preferences of this moment, for the worker to run on its own copies.
MarkupSession::Draw MarkupSession::drawFor(MarkupOption option) const {
    const MarkupPreferences prefs = currentPreferences();
    const double p = document_.pointSize();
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

void MarkupSession::execute(DrawJob job, std::function<void(const QImage&)> then) {
    if (executor_) executor_(std::move(job), std::move(then));
    else then(job());
}

void MarkupSession::runFrame(Reporting reporting, Draw draw, const std::vector<QRectF>& boxes, Done done) {
    auto finish = [done] {
        if (done) done();
    };
    // Any markup but focus ends a focus sequence, even one that stops below.
    document_.focusedRects_.clear();
    document_.focusBaseImage_ = QImage();

    const bool popups = reporting == Reporting::popups;
    const QImage shown = document_.shownImage();
    if (shown.isNull() || boxes.empty()) {
        if (popups) document_.postMessage(PopupMessage::error(wrongImageText));
        return finish();
    }
    std::vector<QRectF> fresh;
    for (const QRectF& box : boxes)
        if (!isEdited(box) && !contains(fresh, box)) fresh.push_back(box);
    if (fresh.empty()) {
        if (popups) document_.postMessage(PopupMessage::warning(alreadyEditedText));
        return finish();
    }

    // The worker notes which boxes it could mark (a box outside the image draws nothing); the result
    // comes back on the main thread after the job, so the note is complete when it is read.
    auto marked = std::make_shared<std::vector<QRectF>>();
    execute(
        [draw = std::move(draw), shown, fresh, marked] {
            QImage image = shown;
            for (const QRectF& box : fresh) {
                QImage next = draw(image, box);
                if (next.isNull()) continue;
                image = std::move(next);
                marked->push_back(box);
            }
            return marked->empty() ? QImage() : image;
        },
        [this, marked, popups, finish](const QImage& result) {
            if (result.isNull()) return finish();
            UndoHistory::FailureCallback onFailure;
            if (popups) {
                // A report may come back after the document is gone.
                QPointer<EditorDocument> document(&document_);
                onFailure = [document](const QString& message) {
                    if (document) document->postMessage(PopupMessage::error(message));
                };
            }
            document_.history().push(result, onFailure);
            // Recorded even when the history failed: the image on screen is marked either way.
            recordStep(*marked);
            document_.show(result);
            finish();
        });
}

void MarkupSession::focusBoxes(const std::vector<QRectF>& boxes, Done done) {
    auto finish = [done] {
        if (done) done();
    };
    std::vector<QRectF> fresh;
    for (const QRectF& box : boxes)
        if (!contains(document_.focusedRects_, box) && !isEdited(box) && !contains(fresh, box)) fresh.push_back(box);
    if (fresh.empty()) return finish();
    const QImage base = document_.focusBaseImage_.isNull() ? document_.shownImage() : document_.focusBaseImage_;
    if (base.isNull()) return finish();

    std::vector<QRectF> holes = document_.focusedRects_;
    holes.insert(holes.end(), fresh.begin(), fresh.end());
    execute([base, holes] { return FocusMarkup::renderFocus(base, holes); },
            [this, base, holes, fresh, finish](const QImage& result) {
                if (result.isNull()) return finish();
                document_.focusBaseImage_ = base;
                document_.focusedRects_ = holes;
                recordStep(fresh);
                document_.history().push(result);
                document_.show(result);
                document_.setCurrentImage(result);
                finish();
            });
}

void MarkupSession::recordStep(const std::vector<QRectF>& boxes) {
    auto& edited = document_.editedRects_;
    edited.insert(edited.end(), boxes.begin(), boxes.end());
    document_.stepSizes_.push_back(boxes.size());
}

void MarkupSession::undoStep() {
    auto& steps = document_.stepSizes_;
    std::size_t n = 1;
    if (!steps.empty()) {
        n = steps.back();
        steps.pop_back();
    }
    auto& edited = document_.editedRects_;
    edited.resize(edited.size() - std::min(n, edited.size()));
    auto& focused = document_.focusedRects_;
    if (focused.empty()) return;
    focused.resize(focused.size() - std::min(n, focused.size()));
    if (focused.empty()) document_.focusBaseImage_ = QImage();
}

void MarkupSession::clearMarks() {
    document_.editedRects_.clear();
    document_.focusedRects_.clear();
    document_.stepSizes_.clear();
    document_.focusBaseImage_ = QImage();
}

bool MarkupSession::isEdited(const QRectF& box) const { return contains(document_.editedRects_, box); }

}  // namespace lumaveil
