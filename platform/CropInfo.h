#pragma once

#include <QRectF>

namespace platform {

// What the cropper did to an image: quarter turns clockwise, then a straightening angle in degrees
// (clockwise positive), then a cut. The cut is in the pixels of the turned image's frame.
struct CropInfo {
    int quarterTurns = 0;
    qreal straightenAngle = 0;
    QRectF cropRect;

    bool operator==(const CropInfo&) const = default;
};

}  // namespace platform
