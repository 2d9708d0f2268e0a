/*
 * Converts the library's gradient description into Qt's. makeLinearGradient builds stops and unit
 * end points from a direction code and hex colours. toQLinearGradient maps the unit points into a
 * real rectangle, mirroring x for right-to-left, and filters and sorts the stops. paint draws only
 * when some stop is paintable.
 */
#include "LinearGradient.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quaystone {

namespace {
bool paintable(const GradientStop& stop) {
    // Only finite locations within 0...1 pass; every other stop is left out before reaching Qt.
    return std::isfinite(stop.location) && stop.location >= 0 && stop.location <= 1;
}
}  // namespace

QPointF gradientStartPoint(int direction) {
    switch (direction) {
        // Code 0 runs bottom-left to top-right, 1 top-left to three quarters down the right edge,
        // 2 top-left to bottom-right, 3 bottom to top through the centre, and every other code
        // left to right through the middle.
        case 0:
            return {0, 1};
        case 1:
        case 2:
            return {0, 0};
        case 3:
            return {0.5, 1};
        default:
            return {0, 0.5};
    }
}

QPointF gradientEndPoint(int direction) {
    switch (direction) {
        case 0:
            return {1, 0};
        case 1:
            return {1, 0.75};
        case 2:
            return {1, 1};
        case 3:
            return {0.5, 0};
        default:
            return {1, 0.5};
    }
}

std::vector<GradientStop> makeGradientStops(const QStringList& colors, const std::vector<double>& locations) {
    // Anything beyond the shorter list is dropped, e.g. 3 colours with 2 locations give 2 stops.
    const size_t count = std::min(static_cast<size_t>(colors.size()), locations.size());
    std::vector<GradientStop> stops;
    stops.reserve(count);
    for (size_t i = 0; i < count; ++i)
        stops.push_back({Color::hex(colors[static_cast<qsizetype>(i)]), locations[i]});
    return stops;
}

LinearGradient makeLinearGradient(int direction, const QStringList& colors,
                                  const std::vector<double>& locations) {
    LinearGradient gradient{{}, gradientStartPoint(direction), gradientEndPoint(direction)};
    if (!locations.empty()) {
        gradient.stops = makeGradientStops(colors, locations);
        return gradient;
    }
    const qsizetype n = colors.size();
    for (qsizetype i = 0; i < n; ++i) {
        // For example, 3 colours sit at 0, 0.5 and 1; a single colour sits at 0, which avoids
        // dividing by zero.
        const double location = n == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(n - 1);
        gradient.stops.push_back({Color::hex(colors[i]), location});
    }
    return gradient;
}

QLinearGradient LinearGradient::toQLinearGradient(const QRectF& rect, Qt::LayoutDirection direction) const {
    auto place = [&](QPointF unit) {
        // Only x is mirrored, e.g. unit (0, 1) in rect (10, 20, 100, 50) maps to (110, 70) rather
        // than (10, 70).
        const double x = direction == Qt::RightToLeft ? 1 - unit.x() : unit.x();
        return QPointF(rect.left() + x * rect.width(), rect.top() + unit.y() * rect.height());
    };
    QLinearGradient qt(place(startPoint), place(endPoint));
    QGradientStops qtStops;
    for (const GradientStop& stop : stops) {
        if (!paintable(stop)) continue;
        qtStops.append({stop.location, stop.color.toQColor()});
    }
    // A stable sort keeps equal locations in their given order, as Qt's own insertion would.
    std::stable_sort(qtStops.begin(), qtStops.end(),
                     [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    qt.setStops(qtStops);
    return qt;
}

void LinearGradient::paint(QPainter& painter, const QRectF& rect, Qt::LayoutDirection direction) const {
    // An empty rect or a stop list with nothing paintable returns early, so Qt's default
    // black-to-white fill never shows.
    if (rect.isEmpty() || std::none_of(stops.begin(), stops.end(), paintable)) return;
    painter.fillRect(rect, QBrush(toQLinearGradient(rect, direction)));
}

}  // namespace quaystone
