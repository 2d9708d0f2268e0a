#pragma once

namespace quaystone {

// The library's spacing steps, in points.
struct Metrics {
    struct Spacing {
        static constexpr double extraSmall = 4;
        static constexpr double small = 8;
        static constexpr double medium = 16;
        static constexpr double large = 32;
        static constexpr double extraLarge = 48;
    };
};

}  // namespace quaystone
