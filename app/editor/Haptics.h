#pragma once

#include "platform/HapticsSink.h"

namespace lumaveil {

// The app's haptics player: each call fires one fresh feedback (no preparation, no reuse).
class Haptics {
public:
    static Haptics& shared();

    void impact(platform::ImpactStyle style);
    void notification(platform::NotificationFeedback type);

private:
    Haptics() = default;
};

}  // namespace lumaveil
