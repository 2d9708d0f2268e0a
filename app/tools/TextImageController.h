#pragma once

#include "editor/DetectedRect.h"
#include "editor/DetectionSettings.h"
#include "editor/StateManager.h"
#include "ToolController.h"

#include "platform/ImageAnalysisInteraction.h"
#include "platform/TextObservation.h"
#include "platform/TextRecognizer.h"
#include "platform/ZoomableImageView.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace lumaveil {

// What the markup and scan tools add to the tool contract: an image in a zooming view, its text
// recognised once off the main thread, boxes per word or per line in image pixels, the hit test of a
// tap, the delayed set-up and the spinner. While the document's boxes overlay is up, the view shows the
// recognised boxes over the image; the image the tool marks, shares and keeps in the history never has
// them. Main thread only.
//
// Life: the host makes the controller, hands it an image, and shows it. The first show counts as
// "the view loaded": one second later the set-up runs (views, live text, recognition, commands),
// and 1.5 s after that the spinner goes. Commands posted before the set-up are not received.
class TextImageController : public ToolController {
    Q_OBJECT
public:
    static constexpr double setupDelaySeconds = 1.0;
    static constexpr double spinnerSeconds = 1.5;
    static constexpr double defaultPointSize = 40;

    ~TextImageController() override;

    // Runs once, on the first show, unless called before.
    void viewDidLoad() override;

    bool isSetUp() const { return setUp_; }
    bool isRecognized() const { return recognized_; }
    const std::vector<DetectedRect>& detectedRects() const { return detectedRects_; }
    const std::optional<DetectedRect>& selectedRect() const { return selectedRect_; }
    std::optional<QPointF> selectedPoint() const { return selectedPoint_; }
    double pointSize() const { return pointSize_; }
    QImage shownImage() const override { return shown_; }
    void saveImage() override;

    platform::ZoomableImageView* imageView() const { return imageView_; }
    platform::ImageAnalysisInteraction* interaction() const { return interaction_; }
    // Null once the spinner has gone.
    QWidget* loadingView() const { return loadingView_; }

protected:
    TextImageController(ToolKind kind, platform::TextRecognizer& recognizer, StateManager& state, QWidget* parent);

    // A new image: shown, kept as the original; the boxes, the selection and the observations of any
    // earlier image are dropped so none of its words can be marked or copied.
    void takeImage(const QImage& image);

    // The set-up steps, in order, then the spinner's end.
    virtual void runSetup() = 0;
    void configureViews();
    void attachInteraction(bool hideSupplementaryInterface);
    void recognizeText();
    // The recognition result, on the main thread while the controller exists.
    virtual void applyObservations(const std::vector<platform::TextObservation>& observations,
                                   DetectStrategy strategy, const QImage& image) = 0;
    // The delegate's question: may live text begin at this point? The tools answer no.
    virtual bool shouldBeginAt(QPointF point, platform::ImageAnalysisInteraction::InteractionTypes types) = 0;

    // Cuts the stored observations into boxes for the strategy and updates the point size.
    void cutBoxes(DetectStrategy strategy);
    // The first box meeting a square of side pointSize around the tap (image-view coordinates); every
    // box passed on the way clears the selection. Nothing, and no change, while the view has no size.
    std::optional<DetectedRect> hitTest(QPointF point);

    void showImage(const QImage& image) override;
    // The newest history entry, or the original when the history is empty. A file that can't be read
    // shows no image.
    void showNewestEntryOrOriginal();
    // Puts the shown image in the view, with the recognised boxes over it while the overlay is up.
    void refreshView();

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    StateManager& state_;
    platform::TextRecognizer& recognizer_;
    platform::ZoomableImageView* imageView_;
    platform::ImageAnalysisInteraction* interaction_;
    QPointer<QWidget> loadingView_;
    std::vector<platform::TextObservation> observations_;
    std::vector<DetectedRect> detectedRects_;
    std::optional<DetectedRect> selectedRect_;
    std::optional<QPointF> selectedPoint_;
    double pointSize_ = defaultPointSize;
    DetectStrategy cutStrategy_ = DetectStrategy::perWord;  // how detectedRects_ were cut
    QImage shown_;

private:
    void layoutImageView();

    bool loaded_ = false;
    bool setUp_ = false;
    bool recognized_ = false;
    quint64 recognitionTicket_ = 0;
};

}  // namespace lumaveil
