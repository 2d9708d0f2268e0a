#pragma once

#include "PencilTool.h"

#include <QList>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace platform {

// One continuous stroke in canvas points. Pressure runs from 0 to 1; a mouse gives 1 throughout.
struct PencilStroke {
    struct Point {
        QPointF position;
        qreal pressure = 1;
        bool operator==(const Point&) const = default;
    };

    PencilTool tool;
    QList<Point> points;

    // The area the ink can cover, widths included; null without points.
    QRectF bounds() const;
    // Draws the stroke with the painter's current transform; an eraser clears what lies beneath.
    void render(QPainter& painter) const;

    bool operator==(const PencilStroke&) const = default;
};

}  // namespace platform
