#pragma once

#include "editor/Options.h"
#include "editor/StateManager.h"

#include <QImage>

namespace lumaveil {

// Width / height of each preset. "Original" and "Custom" read 1 here; neither is redrawn by ratio.
double cropRatio(CropOption option);

// The shape a crop tile previews: "Original" and "Custom" show the current image size's own ratio,
// the others their preset. A size without area gives 1 rather than a division by zero.
double cropPresetRatio(const StateManager& state, CropOption option);

// Cuts the largest centred rectangle of the preset's ratio out of the image; nothing is resized.
// "Original" gives back the picked image. An image already at the ratio, and a null image, come back
// as they are.
QImage cropToRatio(const QImage& image, double ratio, const StateManager& state);
// The largest centred rectangle of `ratio` cut out of `image`; an image at the ratio, and a null
// image, come back as they are.
QImage centredCrop(const QImage& image, double ratio);

}  // namespace lumaveil
