#pragma once

#include "PencilStroke.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>

namespace platform {

// A drawing is a value: the strokes in the order they were drawn, in canvas points.
class PencilDrawing {
public:
    PencilDrawing() = default;
    explicit PencilDrawing(QList<PencilStroke> strokes) : strokes_(std::move(strokes)) {}

    const QList<PencilStroke>& strokes() const { return strokes_; }
    void append(const PencilStroke& stroke) { strokes_.append(stroke); }
    bool isEmpty() const { return strokes_.isEmpty(); }

    // The union of the strokes' areas; null for a drawing without strokes.
    QRectF bounds() const;

    // The region `rect` of the drawing on a transparent image, `scale` pixels per point.
    // An empty region gives a null image.
    QImage image(const QRectF& rect, qreal scale) const;
    // The region `rect` stretched onto an image of `pixelSize` (each axis scaled on its own).
    QImage image(const QRectF& rect, const QSize& pixelSize) const;

    bool operator==(const PencilDrawing&) const = default;

private:
    QList<PencilStroke> strokes_;
};

}  // namespace platform
