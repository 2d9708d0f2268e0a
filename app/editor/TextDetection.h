#pragma once

#include "DetectedRect.h"
#include "DetectionSettings.h"

#include "platform/TextObservation.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace lumaveil {

// Recognition results turned into the markup tool's boxes, in image pixels (origin top left).
struct Detection {
    std::vector<DetectedRect> rects;
    double pointSize = 0;  // the typical text height; sizes the tap square and the strokes
};

// A normalised rectangle (origin bottom left) in the image's pixels with the origin at the top left.
// The scale uses the image's size cut to whole pixels; the flip uses the exact height.
QRectF imageRectFromNormalized(const QRectF& normalized, const QSizeF& imageSize);

// One box per word of the observation's best reading, with the word's range in that reading.
// A word the reading can't place gets an empty box at (0, H).
void appendWordRects(const platform::TextObservation& observation, const QSizeF& imageSize,
                     std::vector<DetectedRect>& rects);
// One box for the whole line; both ends of its range at the line's start.
void appendLineRect(const platform::TextObservation& observation, const QSizeF& imageSize,
                     std::vector<DetectedRect>& rects);

// The smallest normalised height among the observations that hold text and are at least a pixel
// tall in an image `imageHeight` high. A line of noise (empty or flat) would shrink the tap square
// to nothing, so it doesn't count. None when no observation qualifies.
std::optional<double> smallestTextHeight(const std::vector<platform::TextObservation>& observations,
                                         double imageHeight);

// Rebuild the boxes per word or per line and update the point size (twice the smallest line height
// per line, once per word; unchanged when no observation qualifies), printing it. None without an image.
std::optional<Detection> detectWords(const std::vector<platform::TextObservation>& observations, const QImage& image,
                                     double pointSize);
std::optional<Detection> detectLines(const std::vector<platform::TextObservation>& observations, const QImage& image,
                                     double pointSize);

// As detectWords/detectLines, but the point size never takes the factor 2, and every box is painted
// in translucent orange on a copy of the image (scale 1, image pixels).
struct DrawnBoxes {
    Detection detection;
    QImage image;
};
std::optional<DrawnBoxes> drawBoundingBoxes(const std::vector<platform::TextObservation>& observations,
                                            const QImage& image, DetectStrategy strategy, double pointSize);

}  // namespace lumaveil
