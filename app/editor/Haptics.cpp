/*
 * Forwards each impact or notification request to the platform haptics sink as one event tagged
 * "app", filling only the field its kind uses.
 */
#include "Haptics.h"

namespace lumaveil {

Haptics& Haptics::shared() {
    static Haptics instance;
    return instance;
}

void Haptics::impact(platform::ImpactStyle style) {
    platform::HapticsSink::shared().play({QStringLiteral("app"), platform::HapticEvent::Kind::Impact, style, {}});
}

void Haptics::notification(platform::NotificationFeedback type) {
    platform::HapticsSink::shared().play(
        {QStringLiteral("app"), platform::HapticEvent::Kind::Notification, {}, type});
}

}  // namespace lumaveil
