#pragma once

namespace quaystone {

// One switch for the library's animations. Tests turn it off so states change at once.
class Animation {
public:
    Animation() = delete;
    static bool enabled();
    static void setEnabled(bool on);
    static constexpr int durationMs = 200;
};

}  // namespace quaystone
