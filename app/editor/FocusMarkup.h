#pragma once

#include <QImage>
#include <QRectF>

#include <vector>

namespace lumaveil {

// The focus markup's drawing: everything is dimmed except a hole around each focused box.
class FocusMarkup {
public:
    static constexpr double dimAlpha = 0.55;   // black at this opacity over the image
    static constexpr double holeOutset = 1.0;  // each hole is its box grown by this on every side
    static constexpr double holeRadius = 2.0;

    // Dims `base` with one even-odd fill of the whole image plus every hole: a pixel outside all holes is
    // dimmed once, inside one hole it stays clear, and where two holes overlap it is dimmed again. Always
    // drawn from the undimmed base, so focusing more boxes never darkens twice. Format_ARGB32_Premultiplied
    // at scale 1; null when no copy could be made.
    static QImage renderFocus(const QImage& base, const std::vector<QRectF>& rects);
};

}  // namespace lumaveil
