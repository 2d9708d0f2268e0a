#pragma once

#include "Color.h"

#include <QLinearGradient>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <vector>

class QPainter;

namespace quaystone {

struct GradientStop {
    Color color;
    double location = 0;
    bool operator==(const GradientStop&) const = default;
};

// A linear gradient as the library describes it: stops as given (never sorted or clamped) and start
// and end in unit points of the filled rectangle, x towards the trailing edge, y downwards. Real end
// points exist only when it is painted into a rectangle.
struct LinearGradient {
    std::vector<GradientStop> stops;
    QPointF startPoint;
    QPointF endPoint;

    bool operator==(const LinearGradient&) const = default;

    // Qt sorts stops, keeps one per position and drops positions outside 0...1; such stops are left
    // out here so painting stays quiet. Right-to-left mirrors the unit x.
    QLinearGradient toQLinearGradient(const QRectF& rect,
                                      Qt::LayoutDirection direction = Qt::LeftToRight) const;
    // An empty stop list paints nothing (Qt would paint black to white).
    void paint(QPainter& painter, const QRectF& rect, Qt::LayoutDirection direction = Qt::LeftToRight) const;
};

// Unit start and end points of a direction code 0...4; any other code behaves as 4.
QPointF gradientStartPoint(int direction);
QPointF gradientEndPoint(int direction);

// Colours paired with locations up to the shorter list, each colour read as hex text.
std::vector<GradientStop> makeGradientStops(const QStringList& colors, const std::vector<double>& locations);
// With locations, their stops; without, the colours spread evenly at i / (n - 1), one colour at 0.
LinearGradient makeLinearGradient(int direction, const QStringList& colors,
                                  const std::vector<double>& locations);

}  // namespace quaystone
