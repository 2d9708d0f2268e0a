#pragma once

#include "Appearance.h"

#include <QColor>

namespace quaystone {

// A visual effect as the library's views ask for one: a blur of a given style. Widgets can't blur
// what lies behind them, so each style is drawn as a translucent tint for the appearance.
struct VisualEffect {
    enum class BlurStyle {
        extraLight,
        light,
        dark,
        regular,
        prominent,
        systemUltraThinMaterial,
        systemThinMaterial,
        systemMaterial,
        systemThickMaterial,
        systemChromeMaterial,
    };

    BlurStyle style = BlurStyle::systemMaterial;

    static VisualEffect blur(BlurStyle style) { return VisualEffect{style}; }
    QColor tint(ColorScheme scheme) const;

    bool operator==(const VisualEffect&) const = default;
};

}  // namespace quaystone
