#pragma once

#include <QtGlobal>

namespace platform {

// How a cropper behaves; the defaults allow every control.
struct CropConfiguration {
    bool allowsRotation = true;
    bool allowsStraightening = true;
    // The smallest cut, in image pixels per side.
    qreal minimumCropSide = 16;
};

}  // namespace platform
