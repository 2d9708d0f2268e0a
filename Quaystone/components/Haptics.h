#pragma once

#include "platform/HapticsSink.h"

namespace quaystone {

// The library's own feedback, separate from the app's player: each call is one fresh play, recorded
// by the platform sink with source "quaystone".
class Haptics {
public:
    Haptics() = delete;

    static void selection();
    static void impact(platform::ImpactStyle style);
    static void notification(platform::NotificationFeedback type);
};

}  // namespace quaystone
