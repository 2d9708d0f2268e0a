/*
 * Adds scaling and hashing helpers for Qt geometry; the hashes fold in the seed through
 * qHashMulti.
 */
#include "services/Geometry.h"

#include <QHashFunctions>

namespace quaystone {

namespace {

// Turns -0 into +0 so equal values hash alike.
double hashable(double value) {
    // Since -0.0 == 0.0 is true, both take the +0 branch and hash as one bit pattern.
    return value == 0.0 ? 0.0 : value;
}

}  // namespace

QPointF center(const QRectF& rect) {
    return rect.center();
}

QRectF scaled(const QRectF& rect, double factor) {
    // The origin scales too: (2, 3, 4, 5) scaled by 2 gives (4, 6, 8, 10).
    return QRectF(rect.x() * factor, rect.y() * factor, rect.width() * factor, rect.height() * factor);
}

QSizeF scaled(const QSizeF& size, double factor) {
    return QSizeF(size.width() * factor, size.height() * factor);
}

QSizeF squareSize(double length) {
    return QSizeF(length, length);
}

size_t hashValue(const QPointF& point, size_t seed) {
    return qHashMulti(seed, hashable(point.x()), hashable(point.y()));
}

size_t hashValue(const QSizeF& size, size_t seed) {
    return qHashMulti(seed, hashable(size.width()), hashable(size.height()));
}

}  // namespace quaystone
