#pragma once

#include "MarkupSession.h"
#include "TextImageController.h"

#include "platform/NotificationCenter.h"

#include <optional>

namespace lumaveil {

// The markup tool: a tap on a recognised word, or a search for it, applies the chosen markup; undo
// steps back through the history, erase returns to the given image; the recognised boxes can be
// drawn into the image for a look. Commands: "Undo", "Save", "ToggleShowingBoundingBox",
// "ToggleDetectingType", "Erase" and "MarkupByText".
class MarkupViewController : public TextImageController {
    Q_OBJECT
public:
    explicit MarkupViewController(platform::TextRecognizer& recognizer, StateManager& state = StateManager::shared(),
                                  QWidget* parent = nullptr);

    // Shows the image and keeps it as the original; the history takes it when recognition ends.
    void setMarkupImage(const QImage& image);

    void handleMarkupTap(QPointF point);

    void undo();
    void saveImage() { TextImageController::saveImage(); }
    void toggleShowingBoundingbox();
    void toggleDetectingType();
    void erase();
    void markupByText(const platform::Notification& notification);

    const MarkupSession& session() const { return session_; }

protected:
    void runSetup() override;
    void applyObservations(const std::vector<platform::TextObservation>& observations, DetectStrategy strategy,
                           const QImage& image) override;
    bool shouldBeginAt(QPointF point, platform::ImageAnalysisInteraction::InteractionTypes types) override;
    void showImage(const QImage& image) override;

private:
    void select(const std::optional<DetectedRect>& box);
    void cutOrDrawBoxes();
    void drawBoundingBoxes(DetectStrategy strategy);
    // Removes the history entry holding the drawn boxes, and only that one, then shows what is newest.
    void removeBoxesEntry();
    void resetHistoryToOriginal();

    MarkupSession session_;
    // The history file that holds the image with the boxes drawn in, while they are shown.
    std::optional<QString> boxesEntry_;
};

}  // namespace lumaveil
