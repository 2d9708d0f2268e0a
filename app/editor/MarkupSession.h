#pragma once

#include "DetectedRect.h"
#include "MarkupCanvas.h"
#include "Options.h"
#include "PopupMessage.h"

#include <QColor>
#include <QImage>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

namespace platform {
class UserDefaults;
}

namespace lumaveil {

// The document's markup engine: the frame every markup runs in. It keeps how it draws (the colours and
// the render executor) and the marks (the boxes marked, step by step, and the running focus sequence);
// the image, the selection and the history are its canvas's, changed only through the canvas's verbs.
// Everything is in image pixels (scale 1): boxes, drawing, history.
//
// A markup (other than focus) ends any focus sequence, stops on a missing image or box, skips a box it
// already marked, draws with the preferences read at that moment, appends the result to the undo history
// as one step, records the boxes and shows the result (the history publishes its own size). Only redact
// tells the user why it stopped. Focus keeps its own base image so that focusing more boxes never darkens
// twice. Main thread only.
class MarkupSession {
public:
    using Done = std::function<void()>;
    using ColourSource = std::function<QColor(MarkupOption)>;
    static constexpr double defaultPointSize = 40;

    static inline const QString wrongImageText = QStringLiteral("Something wrong with your image!");
    static inline const QString alreadyEditedText = QStringLiteral("You already edited this text!");

    explicit MarkupSession(MarkupCanvas& canvas);

    // The colour each shape markup draws in (the state's colours); black when unset.
    void setColours(ColourSource colours) { colours_ = std::move(colours); }
    // The preferences each markup reads its settings from when it is drawn; without any, the defaults.
    // The caller keeps ownership.
    void setPreferences(const platform::UserDefaults* preferences) { preferences_ = preferences; }

    // Where a markup's drawing runs. The default draws at once on the calling thread; a tool can send it
    // to a worker and hand the result back on the main thread (then() must run there, or not at all).
    // The drawing gets its own copies of everything it reads.
    using DrawJob = std::function<QImage()>;
    using DrawExecutor = std::function<void(DrawJob job, std::function<void(const QImage&)> then)>;
    void setDrawExecutor(DrawExecutor executor) { executor_ = std::move(executor); }

    // Marks every box with the option as one step; boxes already marked are skipped, and when none is left
    // redact warns. `done` runs once the markup has finished, whether it marked, stopped or failed.
    void mark(const std::vector<QRectF>& boxes, MarkupOption option, Done done = {});

    // Takes back the boxes of the newest step (one undo); the focus sequence loses them too.
    void undoStep();
    // Forgets every mark and the focus sequence (a new picture, an erase, the history back at its floor).
    void clearMarks();

    // The canvas's values, for reading.
    const QImage& shownImage() const { return canvas_.shownImage(); }
    const std::optional<DetectedRect>& selectedRect() const { return canvas_.selectedRect(); }
    double pointSize() const { return canvas_.pointSize(); }

    // Boxes already marked (unscaled), in order; the boxes of the running focus sequence and the image it dims.
    const std::vector<QRectF>& editedRects() const { return editedRects_; }
    const std::vector<QRectF>& focusedRects() const { return focusedRects_; }
    const QImage& focusBaseImage() const { return focusBaseImage_; }

private:
    using Draw = std::function<QImage(const QImage& shown, const QRectF& box)>;
    enum class Reporting { silent, popups };

    Draw drawFor(MarkupOption option) const;
    QColor colourFor(MarkupOption option) const;
    void runFrame(Reporting reporting, Draw draw, const std::vector<QRectF>& boxes, Done done);
    void focusBoxes(const std::vector<QRectF>& boxes, Done done);
    void execute(DrawJob job, std::function<void(const QImage&)> then);
    void recordStep(const std::vector<QRectF>& boxes);
    void endFocusSequence();
    bool isEdited(const QRectF& box) const;

    MarkupCanvas& canvas_;
    ColourSource colours_;
    const platform::UserDefaults* preferences_ = nullptr;
    DrawExecutor executor_;

    std::vector<QRectF> editedRects_;
    std::vector<QRectF> focusedRects_;
    std::vector<std::size_t> stepSizes_;  // boxes each history step marked, oldest first
    QImage focusBaseImage_;
};

}  // namespace lumaveil
