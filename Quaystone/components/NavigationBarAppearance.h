#pragma once

#include "Color.h"

namespace quaystone {

// How every navigation bar of the app looks: set once at start-up, read by each bar as it paints.
struct NavigationBarAppearance {
    Color backgroundColor = Color::secondarySystemBackground();
    Color shadowColor = Color::separator();  // the hairline under the bar; clear for none

    static const NavigationBarAppearance& standard();
    static void setStandard(const NavigationBarAppearance& appearance);
};

}  // namespace quaystone
