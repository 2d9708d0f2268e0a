#pragma once

#include "DetectedRect.h"
#include "Options.h"
#include "PopupMessage.h"

#include <QImage>
#include <QRectF>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace lumaveil {

class StateManager;

// The markup tool's rendering state and the frame every markup runs in, apart from any widget: the markup
// controller owns one, keeps `shownImage` in step with its image view, and is told through the show callback
// whenever a markup produces a new image. Everything is in image pixels (scale 1): boxes, drawing, history.
//
// A markup (other than focus) ends any focus sequence, stops on a missing image or box, refuses a box it
// already marked, draws with the preferences read at that moment, appends the result to the undo history,
// records the box and shows the result (the history publishes its own size). Only redact tells the user why it
// stopped. Focus keeps its own base image so that focusing more boxes never darkens twice, and it also
// publishes its result as the current image. Main thread only.
class MarkupSession {
public:
    using ShowImage = std::function<void(const QImage&)>;
    static constexpr double defaultPointSize = 40;

    static inline const QString wrongImageText = QStringLiteral("Something wrong with your image!");
    static inline const QString alreadyEditedText = QStringLiteral("You already edited this text!");

    explicit MarkupSession(StateManager& state);

    // Called with every image a markup produces; the controller puts it in its image view.
    void setShowImage(ShowImage show) { show_ = std::move(show); }

    // Where a markup's drawing runs. The default draws at once on the calling thread; a controller can
    // send it to a worker and hand the result back on the main thread (then() must run there). The
    // drawing gets its own copies of everything it reads.
    using DrawJob = std::function<QImage()>;
    using DrawExecutor = std::function<void(DrawJob job, std::function<void(const QImage&)> then)>;
    void setDrawExecutor(DrawExecutor executor) { executor_ = std::move(executor); }

    // Called once when a markup has finished, whether it marked, stopped at a guard or failed.
    void setFinished(std::function<void()> finished) { finished_ = std::move(finished); }

    // The image on screen: the renderers' input. A null image means none.
    const QImage& shownImage() const { return shownImage_; }
    void setShownImage(const QImage& image) { shownImage_ = image; }

    // The box the next markup works on; renderers never clear it.
    const std::optional<DetectedRect>& selectedRect() const { return selectedRect_; }
    void setSelectedRect(std::optional<DetectedRect> rect) { selectedRect_ = std::move(rect); }

    // Boxes already marked (unscaled), in order; undo and erase edit this list.
    std::vector<QRectF>& editedRects() { return editedRects_; }
    const std::vector<QRectF>& editedRects() const { return editedRects_; }
    // Boxes of the running focus sequence, and the image it dims.
    std::vector<QRectF>& focusedRects() { return focusedRects_; }
    const std::vector<QRectF>& focusedRects() const { return focusedRects_; }
    const QImage& focusBaseImage() const { return focusBaseImage_; }
    void setFocusBaseImage(const QImage& image) { focusBaseImage_ = image; }

    // The typical text height; strike and underline scale with it. A value that is not a positive finite
    // height is ignored, so the bars never lose their thickness.
    double pointSize() const { return pointSize_; }
    void setPointSize(double value) {
        if (std::isfinite(value) && value > 0) pointSize_ = value;
    }

    // Runs the markup chosen in StateManager::annotateOption() on the selected box.
    void applyCurrentMarkup();
    // Runs that markup on every box at once (a search): one drawing, one history entry, one undo step.
    // Boxes already marked are skipped; when none is left, redact warns as for a single box.
    void applyCurrentMarkupTo(const std::vector<QRectF>& boxes);

    // Takes back the boxes of the newest step (one undo); the focus sequence loses them too.
    void undoStep();
    // Forgets every mark and the focus sequence (a new picture, an erase, the history back at its floor).
    void clearMarks();

    void redactSelectedRect();
    void highlightSelectedRect();
    void strikeSelectedRect();
    void underlineSelectedRect();
    void blurSelectedRect();
    void pixelateSelectedRect();
    void invertSelectedRect();
    void focusSelectedRect();

private:
    using Draw = std::function<QImage(const QImage& shown, const QRectF& box)>;
    enum class Reporting { silent, popups };

    std::vector<QRectF> selectedBoxes() const;
    void markBoxes(MarkupOption option, const std::vector<QRectF>& boxes);
    Draw drawFor(MarkupOption option) const;
    void runFrame(Reporting reporting, Draw draw, const std::vector<QRectF>& boxes);
    void focusBoxes(const std::vector<QRectF>& boxes);
    void recordStep(const std::vector<QRectF>& boxes);
    void execute(DrawJob job, std::function<void(const QImage&)> then);
    void finish();
    void showPopup(const PopupMessage& message);
    void show(const QImage& image);
    bool isEdited(const QRectF& box) const;

    StateManager& state_;
    ShowImage show_;
    DrawExecutor executor_;
    std::function<void()> finished_;
    QImage shownImage_;
    std::optional<DetectedRect> selectedRect_;
    std::vector<QRectF> editedRects_;
    std::vector<QRectF> focusedRects_;
    std::vector<std::size_t> stepSizes_;  // boxes each history step marked, oldest first
    QImage focusBaseImage_;
    double pointSize_ = defaultPointSize;
};

}  // namespace lumaveil
