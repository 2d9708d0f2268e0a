#pragma once

#include "TextRecognition.h"
#include "editor/MarkupSession.h"
#include "ToolController.h"

#include "platform/NotificationCenter.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lumaveil {

// The markup tool: a tap on a recognised word, or a search for it, applies the chosen markup through the
// document's markup engine; undo steps back through the history, erase returns to the given image; the
// recognised boxes can be shown over the image for a look (an overlay: never an entry, never in a markup
// or a share). Its commands are its column of the notification table.
class MarkupViewController : public ToolController {
    Q_OBJECT
public:
    static inline const QString noMatchText = QStringLiteral("No text matches \"%1\".");

    explicit MarkupViewController(platform::TextRecognizer& recognizer, StateManager& state,
                                  const AppServices& services, QWidget* parent = nullptr);
    ~MarkupViewController() override;

    // Shows the image and keeps it as the original; the history takes it when recognition ends.
    void setMarkupImage(const QImage& image);

    void handleMarkupTap(QPointF point);

    void undo() override;
    void saveImage() override;
    void toggleShowingBoundingbox();
    void toggleDetectingType();
    void erase() override;
    void markupByText(const platform::Notification& notification);

    // The document's markup engine, with the marks it keeps there.
    const MarkupSession& session() const;

    platform::ZoomableImageView* imageView() const { return zoomView(); }
    platform::ImageAnalysisInteraction* interaction() const { return recognition_->interaction(); }
    bool isRecognized() const { return recognition_->isRecognized(); }
    const std::vector<DetectedRect>& detectedRects() const { return document().detectedRects(); }
    const std::optional<DetectedRect>& selectedRect() const { return document().selectedRect(); }
    double pointSize() const { return document().pointSize(); }

    // Markups draw on a worker and every command waits its turn behind them, so the window never
    // waits for a large image. Off, everything runs at once on the calling thread (tests).
    void setRendersInBackground(bool enabled);
    // No markup drawing and no command waiting.
    bool isIdle() const { return !busy_ && jobs_.empty(); }

protected:
    void runSetup() override;
    void showImage(const QImage& image) override;
    void viewWillDisappear() override;
    void handleToolCommand(ToolCommand command, const platform::Notification& notification) override;

private:
    bool shouldBeginAt(QPointF point);
    // Puts the image on screen in the view, with the recognised boxes over it while the overlay is up.
    void refreshView();
    void select(const std::optional<DetectedRect>& box) { document().select(box); }
    void cutOrDrawBoxes();
    // Commands and markups run one at a time, in order; a job calls jobDone() when it has finished.
    void enqueue(std::function<void()> job);
    void runNextJob();
    void jobDone() { runNextJob(); }
    void markupJob(const DetectedRect& box);
    std::function<void()> doneCallback();

    // A command that runs at once in its turn.
    void enqueueCommand(void (MarkupViewController::*command)());
    void saveNow();
    void undoNow();
    void toggleShowingBoundingboxNow();
    void toggleDetectingTypeNow();
    void eraseNow();

    TextRecognition* recognition_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    // Bumped by every new image: a drawing still running for the old one is dropped.
    quint64 generation_ = 0;
};

}  // namespace lumaveil
