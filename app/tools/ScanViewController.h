#pragma once

#include "TextRecognition.h"
#include "ToolController.h"

class QPushButton;

namespace lumaveil {

class LiveTextPanel;

// The scan tool: a tap on a recognised word publishes it as the scanned text and copies it to the
// clipboard. The recognised text is also offered whole, selectable and copyable, in a panel the user
// opens ("Live Text"), below the codes found in the picture. No markups, no undo or erase; commands: "Save" and "ToggleDetectingType".
class ScanViewController : public ToolController {
    Q_OBJECT
public:
    static inline const QString copiedText = QStringLiteral("Text copied to clipboard!");

    explicit ScanViewController(platform::TextRecognizer& recognizer, StateManager& state,
                                const AppServices& services, QWidget* parent = nullptr);

    // Shows the image and resets the undo history to it.
    void setScanImage(const QImage& image);

    void selectWordAtPoint(QPointF point);
    void copyTappedWord();
    void toggleDetectingType();

    platform::ZoomableImageView* imageView() const { return zoomView(); }
    platform::ImageAnalysisInteraction* interaction() const { return recognition_->interaction(); }
    bool isRecognized() const { return recognition_->isRecognized(); }
    const std::vector<DetectedRect>& detectedRects() const { return document().detectedRects(); }
    const std::optional<DetectedRect>& selectedRect() const { return document().selectedRect(); }
    std::optional<QPointF> selectedPoint() const { return recognition_->selectedPoint(); }
    double pointSize() const { return document().pointSize(); }

    // The live-text panel: its button and the codes and text it shows.
    QPushButton* liveTextButton() const { return liveTextButton_; }
    LiveTextPanel* liveTextPanel() const { return liveTextPanel_; }

protected:
    void runSetup() override;
    void showImage(const QImage& image) override;
    void handleToolCommand(ToolCommand command, const platform::Notification& notification) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool shouldBeginAt(QPointF point, platform::ImageAnalysisInteraction::InteractionTypes types);
    void placeLiveTextControls();
    void confirmCopy();

    TextRecognition* recognition_;
    QPushButton* liveTextButton_;
    LiveTextPanel* liveTextPanel_;
};

}  // namespace lumaveil
