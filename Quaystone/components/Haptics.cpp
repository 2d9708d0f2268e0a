/*
 * Builds a platform haptic event tagged with source "quaystone" for each feedback kind and hands
 * it straight to the shared platform sink. No state is kept between calls.
 */
#include "Haptics.h"

namespace quaystone {

namespace {
// Fills only source and kind; each caller sets the impact or notification field that matches the
// kind.
platform::HapticEvent event(platform::HapticEvent::Kind kind) {
    platform::HapticEvent e;
    e.source = QStringLiteral("quaystone");
    e.kind = kind;
    return e;
}
}  // namespace

void Haptics::selection() {
    platform::HapticsSink::shared().play(event(platform::HapticEvent::Kind::Selection));
}

void Haptics::impact(platform::ImpactStyle style) {
    platform::HapticEvent e = event(platform::HapticEvent::Kind::Impact);
    e.impact = style;
    platform::HapticsSink::shared().play(e);
}

void Haptics::notification(platform::NotificationFeedback type) {
    platform::HapticEvent e = event(platform::HapticEvent::Kind::Notification);
    e.notification = type;
    platform::HapticsSink::shared().play(e);
}

}  // namespace quaystone
