#pragma once

#include <QFlags>
#include <QPainterPath>
#include <QRectF>

namespace quaystone {

enum class Corner { topLeft = 0x1, topRight = 0x2, bottomLeft = 0x4, bottomRight = 0x8 };
Q_DECLARE_FLAGS(Corners, Corner)
Q_DECLARE_OPERATORS_FOR_FLAGS(Corners)

inline constexpr Corners allCorners = Corners(0xF);

// A rectangle rounded at the chosen corners only. The radius is limited to half the shorter side,
// so the rounding never overlaps. Continuous corners are drawn as circular arcs.
struct RoundedCorner {
    double radius = 0;
    Corners corners = allCorners;

    QPainterPath path(const QRectF& rect) const;
};

// Every corner rounded by radius.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);

}  // namespace quaystone
