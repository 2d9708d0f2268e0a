/*
 * Converts to RGB first, so colours given in HSV, CMYK or other specs are weighed by their RGB
 * components.
 */
#include "services/ColorLightness.h"

namespace quaystone {

bool isLight(const QColor& color, float threshold) {
    const QColor rgb = color.toRgb();
    if (!rgb.isValid()) return false;
    const double brightness = (299.0 * rgb.redF() + 587.0 * rgb.greenF() + 114.0 * rgb.blueF()) / 1000.0;
    return static_cast<float>(brightness) > threshold;
}

}  // namespace quaystone
