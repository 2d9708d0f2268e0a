/*
 * Tracks one zoom gesture: begin records the starting scale, update multiplies it by the gesture's
 * total factor, and end clamps the result into 1 to 20.
 */
#include "ZoomState.h"

#include <algorithm>
#include <cmath>

namespace quaystone {

void ZoomState::begin() {
    startScale_ = scale_;
    zooming_ = true;
}

void ZoomState::update(double factor) {
    // An update without a begin starts the gesture from the current scale.
    if (!zooming_) begin();
    if (!std::isfinite(factor) || factor <= 0) return;
    const double scale = startScale_ * factor;
    // A product that overflows to infinity or underflows to zero keeps the previous scale.
    if (std::isfinite(scale) && scale > 0) scale_ = scale;
}

double ZoomState::end() {
    zooming_ = false;
    scale_ = settled(scale_);
    return scale_;
}

double ZoomState::settled(double scale) {
    // NaN would pass through std::clamp unchanged, because every comparison with it is false, so
    // it is mapped to the minimum first.
    if (std::isnan(scale)) return minimumScale;
    return std::clamp(scale, minimumScale, maximumScale);
}

}  // namespace quaystone
