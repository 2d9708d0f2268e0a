#pragma once

#include "CropInfo.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace platform {

// The arithmetic of the free crop, apart from any widget. The "frame" is the source turned by the
// quarter turns; straightening spins the picture inside that frame about its centre, and the cut
// must stay on the picture, so the result never has empty corners.
class CropGeometry {
public:
    static constexpr qreal maxStraightenAngle = 45;

    static int normalizedTurns(int quarterTurns) { return ((quarterTurns % 4) + 4) % 4; }
    static QSizeF frameSize(const QSizeF& source, int quarterTurns);
    // Maps source pixels to frame pixels, straightening included.
    static QTransform sourceToFrame(const QSizeF& source, int quarterTurns, qreal straightenAngle);
    // True when every corner of `rect` lies on the straightened picture.
    static bool isOnPicture(const QRectF& rect, const QSizeF& frame, qreal straightenAngle);
    // `rect` shrunk towards the frame's centre, as little as needed, until it lies on the picture.
    static QRectF fittedToPicture(const QRectF& rect, const QSizeF& frame, qreal straightenAngle);
    // The cut itself, at scale 1; a null source or an empty cut gives a null image.
    static QImage cropImage(const QImage& source, const CropInfo& info);
};

}  // namespace platform
