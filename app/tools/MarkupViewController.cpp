#include "MarkupViewController.h"

#include "platform/WorkerPools.h"
#include "editor/Haptics.h"
#include "editor/TextDetection.h"
#include "editor/TextSearch.h"
#include "editor/ToolCommands.h"

#include "platform/Scheduler.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace lumaveil {

namespace {
// One drawing at a time: each markup draws on the result of the one before.
QThreadPool& renderPool() { return platform::workerPool("markup renders", 1); }
}  // namespace

MarkupViewController::MarkupViewController(platform::TextRecognizer& recognizer, StateManager& state, QWidget* parent)
    : TextImageController(ToolKind::markup, recognizer, state, parent), session_(state) {
    session_.setShowImage([this](const QImage& image) { TextImageController::showImage(image); });
    session_.setFinished([this] { jobDone(); });
    setRendersInBackground(true);
}

void MarkupViewController::setRendersInBackground(bool enabled) {
    if (!enabled) {
        session_.setDrawExecutor({});
        return;
    }
    session_.setDrawExecutor([guard = QPointer<MarkupViewController>(this)](MarkupSession::DrawJob job,
                                                                            std::function<void(const QImage&)> then) {
        const quint64 generation = guard ? guard->generation_ : 0;
        renderPool().start([guard, generation, job = std::move(job), then = std::move(then)] {
            const QImage result = job();
            // Back on the main thread, and only while the controller (and with it the session) exists
            // and still shows the image the drawing started from.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, generation, then, result] {
                    if (guard && guard->generation_ == generation) then(result);
                },
                Qt::QueuedConnection);
        });
    });
}

void MarkupViewController::enqueue(std::function<void()> job) {
    jobs_.push_back(std::move(job));
    if (!busy_) runNextJob();
}

void MarkupViewController::runNextJob() {
    if (jobs_.empty()) {
        busy_ = false;
        return;
    }
    busy_ = true;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    job();
}

void MarkupViewController::markupJob(const DetectedRect& box) {
    enqueue([this, box] {
        select(box);
        session_.applyCurrentMarkup();  // calls jobDone() when it has finished
    });
}

void MarkupViewController::setMarkupImage(const QImage& image) {
    ++generation_;
    jobs_.clear();
    busy_ = false;
    takeImage(image);
    session_.clearMarks();
    session_.setSelectedRect(std::nullopt);
    history().setOriginal(image);
}

// Leaving the screen: queued markups and commands are dropped, and a drawing on its way back is too.
void MarkupViewController::viewWillDisappear() {
    ++generation_;
    jobs_.clear();
    busy_ = false;
}

void MarkupViewController::showImage(const QImage& image) {
    TextImageController::showImage(image);
    session_.setShownImage(image);
}

void MarkupViewController::select(const std::optional<DetectedRect>& box) {
    selectedRect_ = box;
    session_.setSelectedRect(box);
}

void MarkupViewController::runSetup() {
    configureViews();
    attachInteraction(true);
    recognizeText();
    observeToolNotifications();
}

void MarkupViewController::handleToolCommand(ToolCommand command, const platform::Notification& notification) {
    switch (command) {
        case ToolCommand::toggleShowingBoundingBox: return toggleShowingBoundingbox();
        case ToolCommand::toggleDetectingType: return toggleDetectingType();
        case ToolCommand::markupByText: return markupByText(notification);
        default: return TextImageController::handleToolCommand(command, notification);
    }
}

void MarkupViewController::applyObservations(const std::vector<platform::TextObservation>& observations,
                                             DetectStrategy strategy, const QImage& image) {
    observations_ = observations;
    cutBoxes(strategy);
    session_.setPointSize(pointSize_);
    enqueue([this, image] {
        history().push(image);
        showImage(image);
        jobDone();
    });
}

bool MarkupViewController::shouldBeginAt(QPointF point, platform::ImageAnalysisInteraction::InteractionTypes) {
    handleMarkupTap(point);
    return false;
}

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
    markupJob(*hit);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
}

void MarkupViewController::enqueueCommand(void (MarkupViewController::*command)()) {
    enqueue([this, command] {
        (this->*command)();
        jobDone();
    });
}

void MarkupViewController::saveImage() { enqueueCommand(&MarkupViewController::saveNow); }
void MarkupViewController::undo() { enqueueCommand(&MarkupViewController::undoNow); }
void MarkupViewController::toggleShowingBoundingbox() {
    enqueueCommand(&MarkupViewController::toggleShowingBoundingboxNow);
}
void MarkupViewController::toggleDetectingType() { enqueueCommand(&MarkupViewController::toggleDetectingTypeNow); }
void MarkupViewController::erase() { enqueueCommand(&MarkupViewController::eraseNow); }

void MarkupViewController::saveNow() { TextImageController::saveImage(); }

void MarkupViewController::undoNow() {
    const int before = historyCount();
    const QImage newest = history().undo();
    if (before > 0) {
        showImage(newest);
        if (before == 1 && !originalImage().isNull()) {
            clearMarks();  // the history started again at the original
        } else {
            session_.undoStep();
        }
    }
    state_.setCurrentImage(shownImage());
}

void MarkupViewController::clearMarks() { session_.clearMarks(); }

void MarkupViewController::resetHistoryToOriginal() {
    history().setOriginal(originalImage());
    showImage(history().eraseToOriginal());
    clearMarks();
}

void MarkupViewController::toggleShowingBoundingboxNow() {
    select(std::nullopt);
    // Boxes first, then the flag: the overlay redraws with the boxes it will show.
    if (!state_.showBoundingBox()) {
        takeOverlayBoxes(state_.detectStrategy());
    } else {
        cutBoxes(state_.detectStrategy());
        session_.setPointSize(pointSize_);
    }
    state_.setShowBoundingBox(!state_.showBoundingBox());
}

void MarkupViewController::toggleDetectingTypeNow() {
    select(std::nullopt);
    cutOrDrawBoxes();
    refreshView();
}

void MarkupViewController::cutOrDrawBoxes() {
    if (state_.showBoundingBox()) {
        takeOverlayBoxes(state_.detectStrategy());
    } else {
        cutBoxes(state_.detectStrategy());
        session_.setPointSize(pointSize_);
    }
}

void MarkupViewController::takeOverlayBoxes(DetectStrategy strategy) {
    const auto drawn = lumaveil::drawBoundingBoxes(observations_, shownImage(), strategy, pointSize_);
    if (!drawn) return;
    detectedRects_ = drawn->detection.rects;
    pointSize_ = drawn->detection.pointSize;
    cutStrategy_ = strategy;
    session_.setPointSize(pointSize_);
}

void MarkupViewController::eraseNow() {
    lowerBoxesOverlay();
    if (!originalImage().isNull()) resetHistoryToOriginal();
    clearMarks();
    state_.setCurrentImage(shownImage());
}

void MarkupViewController::markupByText(const platform::Notification& notification) {
    if (state_.categoryOption() != CategoryOption::annotate) return;
    const QVariant value = notification.userInfo.value(ToolNotification::searchTextKey);
    if (value.typeId() != QMetaType::QString) return;
    const QString text = value.toString();
    // The boxes as they stand now, marked together after whatever was queued before: one step.
    std::vector<QRectF> matches;
    for (const DetectedRect& box : detectedRects_)
        if (TextSearch::matches(box.word, text, cutStrategy_)) matches.push_back(box.rect);
    if (matches.empty()) {
        enqueue([this, text] {
            state_.setPopupMessage(PopupMessage::warning(noMatchText.arg(TextSearch::core(text))));
            state_.setShowMessagePopup(true);
            jobDone();
        });
        return;
    }
    enqueue([this, matches] {
        select(std::nullopt);
        for (std::size_t i = 0; i < matches.size(); ++i) Haptics::shared().impact(platform::ImpactStyle::Soft);
        session_.applyCurrentMarkupTo(matches);  // calls jobDone() when it has finished
    });
}

}  // namespace lumaveil
