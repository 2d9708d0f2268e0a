/*
 * Runs the markup tool: taps on recognised words and text searches become markups drawn by the
 * document's markup session. Every markup and command waits in jobs_ and runs one at a time. A job
 * ends by calling jobDone, either directly or through doneCallback, and that starts the next job.
 * Drawings can go to a single worker thread and come back on the main thread. generation_ rises
 * with each new image and on leaving the screen, so results and callbacks from before are dropped
 * rather than restarting the cleared queue.
 */
#include "MarkupViewController.h"

#include "platform/WorkerPools.h"
#include "editor/Haptics.h"
#include "editor/MarkupSession.h"
#include "editor/TextDetection.h"
#include "editor/TextSearch.h"
#include "tools/ToolCommands.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace lumaveil {

namespace {
// One drawing at a time: each markup draws on the result of the one before.
QThreadPool& renderPool() { return platform::workerPool("markup renders", 1); }
}  // namespace

MarkupViewController::MarkupViewController(platform::TextRecognizer& recognizer, StateManager& state,
                                           const AppServices& services, QWidget* parent)
    : ToolController(ToolKind::markup, state, services, ViewKind::zooming, parent),
      recognition_(new TextRecognition(recognizer, state, this)) {
    // The interaction's begin check serves as the tap handler: every tap is passed on as a markup
    // tap.
    recognition_->interaction()->setDelegate(
        [this](QPointF point, platform::ImageAnalysisInteraction::InteractionTypes) { return shouldBeginAt(point); });
    // Any new image or new set of boxes redraws the view, with or without the overlay.
    connect(&document(), &EditorDocument::imageChanged, this, &MarkupViewController::refreshView);
    connect(&document(), &EditorDocument::boxesChanged, this, &MarkupViewController::refreshView);
    setRendersInBackground(true);
}

MarkupViewController::~MarkupViewController() = default;

const MarkupSession& MarkupViewController::session() const { return document().markup(); }

void MarkupViewController::setRendersInBackground(bool enabled) {
    if (!enabled) {
        document().markup().setDrawExecutor({});
        return;
    }
    document().markup().setDrawExecutor([guard = QPointer<MarkupViewController>(this)](
                                            MarkupSession::DrawJob job, std::function<void(const QImage&)> then) {
        // The engine outlives the tool: once the tool is gone, markups draw at once again.
        if (!guard) return then(job());
        // Read on the main thread before the job leaves for the worker, so a later setMarkupImage
        // or viewWillDisappear makes this result stale.
        const quint64 generation = guard->generation_;
        renderPool().start([guard, generation, job = std::move(job), then = std::move(then)] {
            const QImage result = job();
            // Back on the main thread, and only while the tool exists and still shows the image the
            // drawing started from.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, generation, then, result] {
                    if (guard && guard->generation_ == generation) then(result);
                },
                Qt::QueuedConnection);
        });
    });
}

std::function<void()> MarkupViewController::doneCallback() {
    // Captures the generation at creation. If the image changed or the tool left the screen in
    // between, jobDone is skipped, because the queue was already reset then.
    return [guard = QPointer<MarkupViewController>(this), generation = generation_] {
        if (guard && guard->generation_ == generation) guard->jobDone();
    };
}

void MarkupViewController::enqueue(std::function<void()> job) {
    jobs_.push_back(std::move(job));
    // Only an idle queue is started here; a busy one reaches this job when the running job calls
    // jobDone.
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
    // The markup option is read when the job runs, not when the tap arrived. The queue advances
    // when the document calls the callback it is given.
    enqueue([this, box] { document().mark(box, stateManager().annotateOption(), doneCallback()); });
}

void MarkupViewController::setMarkupImage(const QImage& image) {
    // Bumping the generation first drops any drawing or done callback still out for the previous
    // image.
    ++generation_;
    jobs_.clear();
    busy_ = false;
    recognition_->forget();
    // The history's first entry comes with the recognised text (see runSetup).
    adoptImage(image, EditorDocument::Entries::keep);
}

// Leaving the screen: queued markups and commands are dropped, and a drawing on its way back is too.
void MarkupViewController::viewWillDisappear() {
    ++generation_;
    jobs_.clear();
    busy_ = false;
}

void MarkupViewController::showImage(const QImage& image) {
    document().show(image);  // the view follows the document
}

void MarkupViewController::refreshView() {
    const QImage shown = document().shownImage();
    const auto& observations = document().observations();
    // Without the overlay flag, any observations or a shown image, the shown image goes up as it
    // is.
    if (!stateManager().showBoundingBox() || observations.empty() || shown.isNull()) {
        zoomView()->setImage(shown);
        return;
    }
    // Drawn on a copy for the view only: the boxes never reach a markup, the history or a share.
    const auto drawn = drawBoundingBoxes(observations, shown, stateManager().detectStrategy(), document().pointSize());
    // When drawing the boxes yields nothing, the plain image is shown instead.
    zoomView()->setImage(drawn && !drawn->image.isNull() ? drawn->image : shown);
}

void MarkupViewController::runSetup() {
    configureZoomView();
    recognition_->pointAtWordsIn(zoomView());
    recognition_->interaction()->attach(zoomView());
    recognition_->interaction()->setPreferredInteractionTypes(
        platform::ImageAnalysisInteraction::InteractionType::automatic);
    recognition_->interaction()->setSupplementaryInterfaceHidden(true);
    // The image handed back by recognition is applied through the queue like any command, and that
    // job ends its own turn at once.
    recognition_->recognize([this](const QImage& image) {
        // "No text found" is the answer: nothing is left to wait for.
        if (document().observations().empty()) hideLoadingSpinner();
        enqueue([this, image] {
            document().apply(image);
            jobDone();
        });
    });
    observeToolNotifications();
}

void MarkupViewController::handleToolCommand(ToolCommand command, const platform::Notification& notification) {
    switch (command) {
        case ToolCommand::toggleShowingBoundingBox: return toggleShowingBoundingbox();
        case ToolCommand::toggleDetectingType: return toggleDetectingType();
        case ToolCommand::markupByText: return markupByText(notification);
        default: return ToolController::handleToolCommand(command, notification);
    }
}

bool MarkupViewController::shouldBeginAt(QPointF point) {
    handleMarkupTap(point);
    // Always false: the interaction never starts its own gesture, because the tap was already used
    // as a markup tap.
    return false;
}

void MarkupViewController::handleMarkupTap(QPointF point) {
    // Taps count only while the annotate category is chosen and an image is shown.
    if (stateManager().categoryOption() != CategoryOption::annotate) return;
    if (shownImage().isNull()) return;
    const bool hadBoxes = !document().detectedRects().empty();
    const auto hit = recognition_->hitTest(point, zoomView()->imageViewSize());
    if (!hit) {
        // A tap that hits no word clears the selection, and only when there were boxes to select
        // from.
        if (hadBoxes) select(std::nullopt);
        return;
    }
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

void MarkupViewController::saveNow() { shareShownImage(); }

void MarkupViewController::undoNow() { document().undo(); }

void MarkupViewController::toggleShowingBoundingboxNow() {
    select(std::nullopt);
    // Boxes first, then the flag: the overlay redraws with the boxes it will show.
    const DetectStrategy strategy = stateManager().detectStrategy();
    // Turning the overlay on cuts the overlay boxes, and turning it off cuts the plain boxes, both
    // for the current strategy.
    if (!stateManager().showBoundingBox()) document().cutOverlayBoxes(strategy);
    else document().cutBoxes(strategy);
    stateManager().setShowBoundingBox(!stateManager().showBoundingBox());
}

void MarkupViewController::toggleDetectingTypeNow() {
    select(std::nullopt);
    // The boxes are cut again for the strategy the state holds now, overlay or plain to match the
    // flag, and then the view is redrawn.
    cutOrDrawBoxes();
    refreshView();
}

void MarkupViewController::cutOrDrawBoxes() {
    const DetectStrategy strategy = stateManager().detectStrategy();
    if (stateManager().showBoundingBox()) document().cutOverlayBoxes(strategy);
    else document().cutBoxes(strategy);
}

void MarkupViewController::eraseNow() {
    lowerBoxesOverlay();
    document().erase();
}

void MarkupViewController::markupByText(const platform::Notification& notification) {
    if (stateManager().categoryOption() != CategoryOption::annotate) return;
    const QVariant value = notification.userInfo.value(ToolNotification::searchTextKey);
    // A missing or non-string search text is ignored.
    if (value.typeId() != QMetaType::QString) return;
    const QString text = value.toString();
    // The boxes as they stand now, marked together after whatever was queued before: one step.
    std::vector<QRectF> matches;
    for (const DetectedRect& box : document().detectedRects())
        if (TextSearch::matches(box.word, text, document().cutStrategy())) matches.push_back(box.rect);
    if (matches.empty()) {
        enqueue([this, text] {
            // Even the no-match warning waits in the queue, so it appears after the markups queued
            // before it.
            document().postMessage(PopupMessage::warning(noMatchText.arg(TextSearch::core(text))));
            jobDone();
        });
        return;
    }
    enqueue([this, matches] {
        select(std::nullopt);
        // One soft impact per matched box: two matches play it twice, then a single mark call
        // draws both.
        for (std::size_t i = 0; i < matches.size(); ++i) Haptics::shared().impact(platform::ImpactStyle::Soft);
        document().mark(matches, stateManager().annotateOption(), doneCallback());
    });
}

}  // namespace lumaveil
