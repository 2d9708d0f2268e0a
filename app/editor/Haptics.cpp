#include "Haptics.h"

namespace lumaveil {

Haptics& Haptics::shared() {
    static Haptics instance;
    return instance;
}

void Haptics::impact(platform::ImpactStyle style) {
    platform::HapticEvent event;
    event.source = QStringLiteral("app");
    event.kind = platform::HapticEvent::Kind::Impact;
    event.impact = style;
    platform::HapticsSink::shared().play(event);
}

void Haptics::notification(platform::NotificationFeedback type) {
    platform::HapticEvent event;
    event.source = QStringLiteral("app");
    event.kind = platform::HapticEvent::Kind::Notification;
    event.notification = type;
    platform::HapticsSink::shared().play(event);
}

}  // namespace lumaveil
