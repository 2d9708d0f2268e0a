#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstddef>

// Geometry helpers on Qt's point, size and rectangle (the sum of two points is Qt's own operator+).
namespace quaystone {

QPointF center(const QRectF& rect);
// Origin, width and height each multiplied by `factor`.
QRectF scaled(const QRectF& rect, double factor);
QSizeF scaled(const QSizeF& size, double factor);
QSizeF squareSize(double length);

// Hashes x then y (width then height); 0 and -0 hash alike, as they compare equal.
size_t hashValue(const QPointF& point, size_t seed = 0);
size_t hashValue(const QSizeF& size, size_t seed = 0);

struct PointHash {
    size_t operator()(const QPointF& point) const { return hashValue(point); }
};
struct SizeHash {
    size_t operator()(const QSizeF& size) const { return hashValue(size); }
};

}  // namespace quaystone
