/*
 * Builds a closed path clockwise on screen, starting at the top-left, with a quarter arc at each
 * chosen corner and a sharp corner everywhere else.
 */
#include "RoundedCorner.h"

#include <algorithm>
#include <cmath>

namespace quaystone {

QPainterPath RoundedCorner::path(const QRectF& rect) const {
    QPainterPath p;
    // An empty rectangle gives an empty path.
    if (rect.isEmpty()) return p;
    // A non-finite radius gives square corners. Example: a radius of 30 on a 40 × 100 rectangle is
    // clamped to 20, so both short sides become half-circles.
    const double r =
        std::isfinite(radius) ? std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2) : 0.0;
    const double d = 2 * r;
    // A radius of zero leaves every corner sharp, whatever flags are set.
    const auto rounded = [&](Corner c) { return r > 0 && corners.testFlag(c); };
    const double l = rect.left(), t = rect.top(), rt = rect.right(), b = rect.bottom();

    if (rounded(Corner::topLeft)) {
        p.moveTo(l, t + r);
        p.arcTo(l, t, d, d, 180, -90);
    } else {
        p.moveTo(l, t);
    }
    if (rounded(Corner::topRight)) {
        p.lineTo(rt - r, t);
        p.arcTo(rt - d, t, d, d, 90, -90);
    } else {
        p.lineTo(rt, t);
    }
    if (rounded(Corner::bottomRight)) {
        p.lineTo(rt, b - r);
        p.arcTo(rt - d, b - d, d, d, 0, -90);
    } else {
        p.lineTo(rt, b);
    }
    if (rounded(Corner::bottomLeft)) {
        p.lineTo(l + r, b);
        p.arcTo(l, b - d, d, d, 270, -90);
    } else {
        p.lineTo(l, b);
    }
    p.closeSubpath();
    return p;
}

QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
    return RoundedCorner{radius, allCorners}.path(rect);
}

}  // namespace quaystone
