#include "CropRatios.h"

#include <algorithm>
#include <cmath>

namespace lumaveil {

double cropRatio(CropOption option) {
    switch (option) {
    case CropOption::original:
    case CropOption::custom:
    case CropOption::oneOne: return 1.0;
    case CropOption::fourFive: return 0.8;
    case CropOption::fiveFour: return 1.25;
    case CropOption::nineSixteen: return 0.5625;
    case CropOption::sixteenNine: return 16.0 / 9.0;
    case CropOption::fourThree: return 4.0 / 3.0;
    case CropOption::threeFour: return 0.75;
    case CropOption::threeTwo: return 1.5;
    case CropOption::twoThree: return 2.0 / 3.0;
    }
    return 1.0;
}

double cropPresetRatio(const StateManager& state, CropOption option) {
    if (option != CropOption::original && option != CropOption::custom) return cropRatio(option);
    const QSizeF size = state.imageSize();
    const double ratio = size.width() / size.height();
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

namespace {

// A side of a fractional number of pixels takes the pixel it reaches into, but float noise
// (1600 / (16 / 9) is a hair over 900) must not add one.
int pixelSide(double length) { return std::max(1, int(std::ceil(length - 1e-6))); }

}  // namespace

QImage cropToRatio(const QImage& image, double ratio, const StateManager& state) {
    if (state.cropOption() == CropOption::original && !state.selectedImage().isNull()) return state.selectedImage();
    return centredCrop(image, ratio);
}

QImage centredCrop(const QImage& image, double ratio) {
    if (image.isNull() || !(ratio > 0)) return image;
    // Compared with the ratio of the image being cut: a tool used before may have given the
    // current image another shape than the picked photo's.
    const double own = double(image.width()) / image.height();
    if (std::abs(ratio - own) <= 1e-9 * own) return image;
    QSize size;
    if (ratio < own) size = QSize(std::min(image.width(), pixelSide(ratio * image.height())), image.height());
    else size = QSize(image.width(), std::min(image.height(), pixelSide(image.width() / ratio)));
    // A preset cuts, never resizes: text squeezed into a new shape would be unreadable.
    const QPoint origin((image.width() - size.width()) / 2, (image.height() - size.height()) / 2);
    return image.copy(QRect(origin, size));
}

}  // namespace lumaveil
