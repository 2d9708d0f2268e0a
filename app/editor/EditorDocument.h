#pragma once

#include "DetectedRect.h"
#include "DetectionSettings.h"
#include "Options.h"
#include "PopupMessage.h"
#include "UndoHistory.h"

#include "platform/TextObservation.h"

#include <QImage>
#include <QObject>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lumaveil {

class MarkupSession;

// The picture being edited, apart from any widget: the photo the user picked, the original and the image
// on screen, the image the other views read (currentImage), the recognised text and the boxes cut from it
// with their point size, the selected, marked and focused boxes, whether the boxes overlay shows, and the
// one undo history. Views observe it through its signals; tools change it through its verbs, and its
// markup engine draws the marks. The boxes are an overlay of the view: showing them never changes the
// image or the history. Main thread only.
class EditorDocument : public QObject {
    Q_OBJECT
public:
    static constexpr double defaultPointSize = 40;

    explicit EditorDocument(ImageSaver saver = ImageSaver(), QObject* parent = nullptr);
    ~EditorDocument() override;

    UndoHistory& history() { return history_; }
    const UndoHistory& history() const { return history_; }
    MarkupSession& markup() { return *markup_; }
    const MarkupSession& markup() const { return *markup_; }

    const QImage& originalImage() const { return original_; }
    const QImage& shownImage() const { return shown_; }

    // A new picture: the original and the image on screen; the history starts over at it, the text and
    // marks of the earlier picture go and the boxes are hidden. A null image closes the document and
    // empties the history.
    void open(const QImage& image);
    // The history is emptied for a picture a tool will bring in (the first entry comes with it).
    void clearHistory() { history_.clear(); }
    // Puts an image on screen (a markup, a preview, an undo step).
    void show(const QImage& image);
    // One step back, or back to the original; the image on screen follows the history.
    void undo();
    void erase();

    bool boxesShown() const { return boxesShown_; }
    void setBoxesShown(bool shown);

    // The photo the user picked (null: none), and the image the other views read. Every write signals,
    // equal values included.
    const QImage& selectedImage() const { return selectedImage_; }
    void setSelectedImage(const QImage& image);
    const QImage& currentImage() const { return currentImage_; }
    void setCurrentImage(const QImage& image);

    // ---- recognised text ----
    // The observations of the image on screen, cut into boxes for the strategy.
    void applyRecognition(const std::vector<platform::TextObservation>& observations, DetectStrategy strategy);
    // The observations, boxes and selection of an earlier picture go; the point size stays.
    void forgetRecognition();
    // Cuts the stored observations again (per word or per line) and updates the point size; false when
    // there is no image on screen. cutOverlayBoxes() cuts them as the overlay draws them (no per-line factor).
    bool cutBoxes(DetectStrategy strategy);
    bool cutOverlayBoxes(DetectStrategy strategy);
    const std::vector<platform::TextObservation>& observations() const { return observations_; }
    const std::vector<DetectedRect>& detectedRects() const { return detectedRects_; }
    DetectStrategy cutStrategy() const { return cutStrategy_; }
    // The typical text height; the tap square, strike and underline scale with it. A value that is not a
    // positive finite height is ignored, so the bars never lose their thickness.
    double pointSize() const { return pointSize_; }
    void setPointSize(double value);

    // The box the next markup works on; markups never clear it.
    const std::optional<DetectedRect>& selectedRect() const { return selectedRect_; }
    void select(std::optional<DetectedRect> box) { selectedRect_ = std::move(box); }

    // ---- marks ----
    using Done = std::function<void()>;
    // Selects the box and marks it with the option; `done` runs once the markup has finished, whether it
    // marked, stopped at a guard or failed.
    void mark(const DetectedRect& box, MarkupOption option, Done done = {});
    // Marks the selected box (none: redact says something is wrong with the image).
    void markSelected(MarkupOption option, Done done = {});
    // Marks every box at once: one drawing, one history entry, one undo step.
    void mark(const std::vector<QRectF>& boxes, MarkupOption option, Done done = {});

    // Boxes already marked (unscaled), in order; the boxes of the running focus sequence and the image it dims.
    const std::vector<QRectF>& editedRects() const { return editedRects_; }
    const std::vector<QRectF>& focusedRects() const { return focusedRects_; }
    const QImage& focusBaseImage() const { return focusBaseImage_; }

    // Tells the user something (the state shows it in the message popup).
    void postMessage(const PopupMessage& message) { emit messagePosted(message); }

signals:
    // A new picture was opened (or the document closed).
    void opened();
    void imageChanged();
    void boxesChanged();
    // Before the picked or current image is stored, then after.
    void imageDataWillChange();
    void selectedImageChanged();
    void currentImageChanged();
    void messagePosted(const PopupMessage& message);

private:
    friend class MarkupSession;  // the engine keeps the marks

    UndoHistory history_;
    std::unique_ptr<MarkupSession> markup_;
    QImage original_;
    QImage shown_;
    QImage selectedImage_;
    QImage currentImage_;
    bool boxesShown_ = false;

    std::vector<platform::TextObservation> observations_;
    std::vector<DetectedRect> detectedRects_;
    DetectStrategy cutStrategy_ = DetectStrategy::perWord;
    double pointSize_ = defaultPointSize;
    std::optional<DetectedRect> selectedRect_;

    std::vector<QRectF> editedRects_;
    std::vector<QRectF> focusedRects_;
    std::vector<std::size_t> stepSizes_;  // boxes each history step marked, oldest first
    QImage focusBaseImage_;
};

}  // namespace lumaveil
