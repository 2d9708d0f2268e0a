/*
 * Turns a stroke's tool and points into ink. The tool kind sets a width multiplier, the ink's
 * transparency, the cap style and whether painting clears pixels instead of adding them. bounds
 * pads the points' box by half the widened width. render chooses one of three shapes: a dot for a
 * single point; one path at the first point's pressure when pressure never changes or the tool is
 * a marker; otherwise separate segments at averaged pressures.
 */
#include "PencilStroke.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace platform {
namespace {

// How each tool lays ink: markers are broad and see-through, pencils lighter than pens.
qreal widthFactor(PencilTool::Kind kind) {
    // For example, a width of 4 lays a 12-point marker, a 16-point eraser, and 4 points for the
    // other tools.
    switch (kind) {
    case PencilTool::Kind::marker: return 3;
    case PencilTool::Kind::eraser: return 4;
    default: return 1;
    }
}

QColor inkColor(const PencilTool& tool) {
    QColor color = tool.color;
    // An opaque marker ends at alpha 0.5 and an opaque pencil at 0.8; a colour that is already
    // translucent is reduced further.
    if (tool.kind == PencilTool::Kind::marker) color.setAlphaF(color.alphaF() * 0.5f);
    if (tool.kind == PencilTool::Kind::pencil) color.setAlphaF(color.alphaF() * 0.8f);
    return color;
}

bool pressureVaries(const QList<PencilStroke::Point>& points) {
    return std::any_of(points.begin(), points.end(),
                       [&](const PencilStroke::Point& p) { return p.pressure != points.front().pressure; });
}

}  // namespace

QRectF PencilStroke::bounds() const {
    if (points.isEmpty()) return {};
    qreal left = points.front().position.x(), right = left;
    qreal top = points.front().position.y(), bottom = top;
    for (const Point& p : points) {
        left = std::min(left, p.position.x());
        right = std::max(right, p.position.x());
        top = std::min(top, p.position.y());
        bottom = std::max(bottom, p.position.y());
    }
    // Pressure is at most 1, so padding by half of the full width covers every shape render draws,
    // square caps included. For example, x from 10 to 50 with a width-4 pen gives 8 to 52.
    const qreal half = tool.width * widthFactor(tool.kind) / 2;
    return QRectF(QPointF(left - half, top - half), QPointF(right + half, bottom + half));
}

void PencilStroke::render(QPainter& painter) const {
    if (points.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool eraser = tool.kind == PencilTool::Kind::eraser;
    // Clear erases every pixel the shape covers, whatever colour the shape has.
    if (eraser) painter.setCompositionMode(QPainter::CompositionMode_Clear);
    const QColor color = eraser ? QColor(0, 0, 0) : inkColor(tool);
    const qreal width = tool.width * widthFactor(tool.kind);
    const Qt::PenCapStyle cap = tool.kind == PencilTool::Kind::marker ? Qt::SquareCap : Qt::RoundCap;

    if (points.size() == 1) {
        // The dot's radius follows pressure: width 4 at pressure 0.5 gives radius 1.
        const qreal r = width * points.front().pressure / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(points.front().position, r, r);
    } else if (!pressureVaries(points) || tool.kind == PencilTool::Kind::marker) {
        // One path, so a see-through marker does not darken where its segments meet.
        QPainterPath path(points.front().position);
        for (qsizetype i = 1; i < points.size(); ++i) path.lineTo(points[i].position);
        // The whole path takes the first point's pressure, so a marker ignores pressure changes.
        painter.setPen(QPen(color, width * points.front().pressure, Qt::SolidLine, cap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    } else {
        for (qsizetype i = 1; i < points.size(); ++i) {
            // Each segment takes the mean of its ends: 0.2 and 0.6 give 0.4.
            const qreal pressure = (points[i - 1].pressure + points[i].pressure) / 2;
            // The 0.1 floor keeps the width above zero, because Qt draws a zero-width pen as a
            // one-pixel cosmetic line that ignores the painter's scale.
            painter.setPen(QPen(color, std::max(width * pressure, 0.1), Qt::SolidLine, cap, Qt::RoundJoin));
            painter.drawLine(points[i - 1].position, points[i].position);
        }
    }
    // Restoring the painter keeps an eraser's Clear mode, and this stroke's pen, from carrying
    // over to the next stroke.
    painter.restore();
}

}  // namespace platform
