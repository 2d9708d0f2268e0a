/*
 * Pure functions relating a source image, its quarter-turned frame and the straightened picture
 * inside that frame. CropArea and CropDialog both call them, so the drawing on screen and the
 * final cut share one transform.
 */
#include "CropGeometry.h"

#include <QPainter>

#include <array>
#include <cmath>

namespace platform {

QSizeF CropGeometry::frameSize(const QSizeF& source, int quarterTurns) {
    // Odd turn counts swap the sides: 400x300 turned once, or turned -1 (which normalises to 3),
    // gives 300x400.
    return normalizedTurns(quarterTurns) % 2 ? source.transposed() : source;
}

QTransform CropGeometry::sourceToFrame(const QSizeF& source, int quarterTurns, qreal straightenAngle) {
    const QSizeF frame = frameSize(source, quarterTurns);
    QTransform t;
    // Read the steps from the last one up: centre the source on the origin, spin it, then move it
    // to the frame's centre. For 400x300 turned once, (0, 0) goes to (-200, -150), spins to (150,
    // -200) and lands at (300, 0).
    t.translate(frame.width() / 2, frame.height() / 2);
    t.rotate(normalizedTurns(quarterTurns) * 90 + straightenAngle);
    t.translate(-source.width() / 2, -source.height() / 2);
    return t;
}

bool CropGeometry::isOnPicture(const QRectF& rect, const QSizeF& frame, qreal straightenAngle) {
    // The picture, straightened, is the frame rectangle spun about its centre; undo the spin on
    // the corners and test them against the unspun frame.
    QTransform unspin;
    unspin.translate(frame.width() / 2, frame.height() / 2);
    unspin.rotate(-straightenAngle);
    unspin.translate(-frame.width() / 2, -frame.height() / 2);
    // Absorbs rounding, so a cut lying exactly on the frame's edge still counts at angle 0.
    constexpr qreal slack = 1e-6;
    const std::array corners{rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()};
    for (const QPointF& corner : corners) {
        const QPointF p = unspin.map(corner);
        if (p.x() < -slack || p.y() < -slack || p.x() > frame.width() + slack || p.y() > frame.height() + slack)
            return false;
    }
    return true;
}

QRectF CropGeometry::fittedToPicture(const QRectF& rect, const QSizeF& frame, qreal straightenAngle) {
    if (isOnPicture(rect, frame, straightenAngle)) return rect;
    const QPointF centre(frame.width() / 2, frame.height() / 2);
    auto shrunk = [&](qreal t) {
        return QRectF(centre + (rect.topLeft() - centre) * t, centre + (rect.bottomRight() - centre) * t);
    };
    // The picture is convex and holds its centre, so the rects that fit form one interval of t.
    qreal lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const qreal mid = (lo + hi) / 2;
        (isOnPicture(shrunk(mid), frame, straightenAngle) ? lo : hi) = mid;
    }
    return shrunk(lo);
}

QImage CropGeometry::cropImage(const QImage& source, const CropInfo& info) {
    if (source.isNull()) return {};
    const QRect cut = info.cropRect.toRect();
    if (cut.isEmpty()) return {};
    QImage result(cut.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // Smoothing is on only when straightening, so pure quarter turns copy pixels unchanged.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, info.straightenAngle != 0);
    // Moves the cut's top-left corner to the result's origin.
    painter.translate(-cut.topLeft());
    painter.setTransform(sourceToFrame(source.size(), info.quarterTurns, info.straightenAngle), true);
    painter.drawImage(QPointF(0, 0), source);
    painter.end();
    return result;
}

}  // namespace platform
