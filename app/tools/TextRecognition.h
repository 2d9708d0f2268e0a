#pragma once

#include "editor/DetectedRect.h"
#include "editor/DetectionSettings.h"
#include "editor/StateManager.h"

#include "platform/ImageAnalysisInteraction.h"
#include "platform/TextObservation.h"
#include "platform/TextRecognizer.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QSizeF>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class ZoomableImageView;
}

namespace lumaveil {

// The recognition part the markup and scan tools own: the image's text recognised once off the main
// thread into the document (observations, boxes per word or per line, point size), the live-text
// interaction that carries the analysis (that text and the image's codes, read beside it), and the hit
// test of a tap. A new image takes a new ticket, so a
// result still on its way for the old one is dropped. Main thread only.
class TextRecognition : public QObject {
    Q_OBJECT
public:
    using Recognised = std::function<void(const QImage& image)>;

    TextRecognition(platform::TextRecognizer& recognizer, StateManager& state, QObject* parent);
    // A code reading still running for this part's picture stops: no one is left to show its codes.
    ~TextRecognition() override { *sharedTicket_ = 0; }

    platform::ImageAnalysisInteraction* interaction() const { return interaction_; }
    bool isRecognized() const { return recognized_; }
    std::optional<QPointF> selectedPoint() const { return selectedPoint_; }

    // Recognises the document's image on screen with the state's languages and strategy. The result
    // reaches the document, then `recognised` with the recognised image, on the main thread while the
    // part exists and no new image came since. The codes of the image are looked for at the same time;
    // each half reaches the interaction's analysis when it is done, and a failed half is left out.
    void recognize(Recognised recognised);
    // A new image: its text is not known yet; the boxes, selection and a result still running are dropped.
    void forget();
    // The first box meeting a square of side pointSize around the tap (coordinates of a view of `viewSize`
    // showing the image) becomes the selection; every box passed on the way clears it. Nothing, and no
    // change, without an image or while the view has no size.
    std::optional<DetectedRect> hitTest(QPointF point, QSizeF viewSize);
    // The box a tap at `point` would hit, leaving the selection as it is.
    std::optional<DetectedRect> wordAt(QPointF point, QSizeF viewSize) const;
    // The pointer becomes a pointing hand over a recognised word of `view`.
    void pointAtWordsIn(platform::ZoomableImageView* view);

private:
    EditorDocument& document() const { return state_.document(); }
    void findCodes(const QImage& image, quint64 ticket);

    platform::TextRecognizer& recognizer_;
    StateManager& state_;
    platform::ImageAnalysisInteraction* interaction_;
    platform::ImageAnalysis analysis_;  // what has arrived for the current image
    std::optional<QPointF> selectedPoint_;
    bool recognized_ = false;
    quint64 ticket_ = 0;
    // The ticket as the code-reading worker sees it, to drop the reading of a picture no longer open.
    std::shared_ptr<std::atomic<quint64>> sharedTicket_ = std::make_shared<std::atomic<quint64>>(0);
};

}  // namespace lumaveil
