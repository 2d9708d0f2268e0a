/*
 * Maps each blur style to a translucent tint. Some styles use fixed greys, while others use the
 * appearance's material grey at a style-specific opacity.
 */
#include "VisualEffect.h"

namespace quaystone {

namespace {

// Base grey of the appearance and how much of it covers what is behind.
QColor material(ColorScheme scheme, double opacity) {
    // Example: systemThinMaterial in the dark scheme gives (28, 28, 30) at alpha 0.55.
    QColor c = scheme == ColorScheme::dark ? QColor(28, 28, 30) : QColor(242, 242, 247);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

QColor fixed(int grey, double opacity) {
    QColor c(grey, grey, grey);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

}  // namespace

QColor VisualEffect::tint(ColorScheme scheme) const {
    switch (style) {
        case BlurStyle::extraLight:
            // extraLight, light and dark give the same grey whatever the scheme.
            return fixed(250, 0.85);
        case BlurStyle::light:
            return fixed(245, 0.7);
        case BlurStyle::dark:
            return fixed(40, 0.7);
        case BlurStyle::regular:
            return material(scheme, 0.7);
        case BlurStyle::prominent:
            return material(scheme, 0.85);
        case BlurStyle::systemUltraThinMaterial:
            return material(scheme, 0.35);
        case BlurStyle::systemThinMaterial:
            return material(scheme, 0.55);
        case BlurStyle::systemMaterial:
            return material(scheme, 0.7);
        case BlurStyle::systemThickMaterial:
            return material(scheme, 0.85);
        case BlurStyle::systemChromeMaterial:
            return scheme == ColorScheme::dark ? fixed(45, 0.8) : fixed(250, 0.8);
    }
    // Reached only for a value outside the listed styles; it matches systemMaterial.
    return material(scheme, 0.7);
}

}  // namespace quaystone
