#pragma once

namespace platform {
class NotificationCenter;
class Scheduler;
class UserDefaults;
}  // namespace platform

namespace lumaveil {

class ShareService;

// The services the app's start makes once and hands down to the views, tools and settings pages:
// nothing below the start reaches a process-wide one. A test builds its own set.
struct AppServices {
    platform::Scheduler& scheduler;
    platform::UserDefaults& preferences;
    platform::NotificationCenter& notifications;
    ShareService& share;
};

}  // namespace lumaveil
