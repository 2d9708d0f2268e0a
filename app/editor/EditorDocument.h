#pragma once

#include "DetectedRect.h"
#include "DetectionSettings.h"
#include "MarkupCanvas.h"
#include "MarkupSession.h"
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

// The picture being edited, apart from any widget, and the one door it comes through: the picture the
// user opened, the original the history goes back to, the image on screen (which the other views read
// as the current image), the recognised text and the boxes cut from it with their point size, the
// selected box, whether the boxes overlay shows, the one undo history, and the markup engine that keeps
// the marks. Views observe it through its signals; tools change it through its verbs (open, takeUp,
// apply, showDraft, undo, erase, mark), never by writing an image or a count of their own. The boxes are
// an overlay of the view: showing them never changes the image or the history. Main thread only.
class EditorDocument : public QObject, private MarkupCanvas {
    Q_OBJECT
public:
    static constexpr double defaultPointSize = 40;
    // A picture is downsized to this many pixels on its longer side when it is opened.
    static constexpr int maxDimension = 4096;

    explicit EditorDocument(ImageSaver saver = ImageSaver(), QObject* parent = nullptr);
    ~EditorDocument() override;

    UndoHistory& history() { return history_; }
    const UndoHistory& history() const { return history_; }
    MarkupSession& markup() { return *markup_; }
    const MarkupSession& markup() const { return *markup_; }

    // ---- the door ----
    // A new picture, downsized here (once) when its longer side is over maxDimension. The history starts
    // over empty with the picture as its original: the tool that shows it makes the first entry. The
    // text, marks and boxes of the earlier picture go. A null image closes the document: no picture, no
    // history. The picture already open, opened again, changes nothing.
    void open(const QImage& image);
    // The picture opened (null: none).
    const QImage& selectedImage() const { return selected_; }

    // A tool takes up the picture handed to it (the opened one; a test's own): it becomes the original
    // the history goes back to and the image on screen, and the text and marks of before go. With
    // startOver the history starts again at it with one entry; without, its entries stay (the markup
    // tool adds its first once the text is read, the frame tool's mock-up is no entry).
    enum class Entries { startOver, keep };
    void takeUp(const QImage& image, Entries entries);
    const QImage& originalImage() const { return history_.original(); }

    // ---- the image on screen ----
    const QImage& shownImage() const override { return shown_; }
    // What the other views read: always the image on screen.
    const QImage& currentImage() const { return shown_; }
    // Puts an image on screen that is not a step (a tool's preview, the picture a tool starts from).
    void show(const QImage& image);
    // An edit: one step in the history, then on screen. With `reportFailure` the user hears when the
    // step could not be kept.
    void apply(const QImage& image, bool reportFailure = false) override;
    // Work on screen that is not an entry yet: strokes not yet merged (undoable: the undo button offers
    // a step more than the entries, at least one) or a frame's mock-up (final: nothing to undo over it);
    // none: the work is gone again and the button offers the entries. Any change of the entries ends it.
    enum class Draft { none, undoable, final };
    void showDraft(const QImage& image, Draft draft);
    // One step back: the newest entry goes, the image on screen follows and the marks of that step go
    // with it (all of them when the history starts again at its original). Nothing to undo: nothing changes.
    void undo();
    // Back to the original, alone in the history; every mark goes. Without an original the image stays.
    void erase();
    // The steps the undo button offers: the entries, or what a draft on screen says.
    int undoSteps() const;

    bool boxesShown() const { return boxesShown_; }
    void setBoxesShown(bool shown);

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
    double pointSize() const override { return pointSize_; }
    void setPointSize(double value);

    // The box the next markup works on; markups never clear it.
    const std::optional<DetectedRect>& selectedRect() const override { return selectedRect_; }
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
    const std::vector<QRectF>& editedRects() const { return markup_->editedRects(); }
    const std::vector<QRectF>& focusedRects() const { return markup_->focusedRects(); }
    const QImage& focusBaseImage() const { return markup_->focusBaseImage(); }

    // Tells the user something (the state shows it in the message popup).
    void postMessage(const PopupMessage& message) override { emit messagePosted(message); }

signals:
    // A new picture was opened (or the document closed).
    void opened();
    // The image on screen changed (an edit, an undo, a preview, a new picture).
    void imageChanged();
    void boxesChanged();
    // Before the opened picture or the image on screen is stored.
    void imageDataWillChange();
    // The steps the undo button offers changed.
    void undoStepsChanged(int steps);
    void messagePosted(const PopupMessage& message);

private:
    void forgetText();
    void entriesChanged();
    void publishUndoSteps();

    UndoHistory history_;
    std::unique_ptr<MarkupSession> markup_;
    QImage selected_;
    QImage shown_;
    bool boxesShown_ = false;
    Draft draft_ = Draft::none;
    int publishedSteps_ = 0;

    std::vector<platform::TextObservation> observations_;
    std::vector<DetectedRect> detectedRects_;
    DetectStrategy cutStrategy_ = DetectStrategy::perWord;
    double pointSize_ = defaultPointSize;
    std::optional<DetectedRect> selectedRect_;
};

}  // namespace lumaveil
