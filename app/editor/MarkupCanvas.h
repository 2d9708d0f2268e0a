#pragma once

#include "DetectedRect.h"
#include "PopupMessage.h"

#include <QImage>

#include <optional>

namespace lumaveil {

// What the markup engine sees of the picture it marks: the image on screen with its selected box and
// text size, and the verbs it changes them with. The document is the one canvas; the engine never
// reaches past this into the document's fields.
class MarkupCanvas {
public:
    virtual ~MarkupCanvas() = default;

    virtual const QImage& shownImage() const = 0;
    virtual const std::optional<DetectedRect>& selectedRect() const = 0;
    virtual double pointSize() const = 0;

    // A markup's result: one step in the history, then on screen. With `reportFailure` the user hears when
    // the step could not be kept; the image on screen is marked either way.
    virtual void apply(const QImage& image, bool reportFailure) = 0;
    virtual void postMessage(const PopupMessage& message) = 0;
};

}  // namespace lumaveil
