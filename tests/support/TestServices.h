#pragma once

#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "support/RecordingShareService.h"
#include "tools/AppServices.h"

#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// One test's own set of the app's services: a manual clock, a notification centre, preferences (in a
// folder of their own, or a fixture's) and a recorded share sheet. With `Reach::library` the clock and
// the centre are also the process defaults while the set lives, so the library's throttles, toasts and
// persistor run on them; a second, private set beside it stays apart from both.
class TestServices {
public:
    enum class Reach { privateOnly, library };

    // Preferences in a folder of their own.
    explicit TestServices(Reach reach = Reach::privateOnly)
        : own_(
              std::make_unique<platform::UserDefaults>(folder_.filePath(QStringLiteral("preferences.cbor")))),
          preferences(*own_),
          reach_(reach) {
        install();
    }
    // On a fixture's preferences, which the fixture keeps.
    TestServices(platform::UserDefaults& given, Reach reach) : preferences(given), reach_(reach) {
        install();
    }
    ~TestServices() {
        if (reach_ != Reach::library) return;
        platform::NotificationCenter::setDefault(nullptr);
        platform::Scheduler::setShared(nullptr);
    }
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    lumaveil::AppServices get() { return {scheduler, preferences, notifications, share}; }

private:
    QTemporaryDir folder_;
    std::unique_ptr<platform::UserDefaults> own_;

public:
    platform::UserDefaults& preferences;
    platform::ManualScheduler scheduler;
    platform::NotificationCenter notifications;
    RecordingShareService share{notifications};

private:
    void install() {
        if (reach_ != Reach::library) return;
        platform::Scheduler::setShared(&scheduler);
        platform::NotificationCenter::setDefault(&notifications);
    }

    Reach reach_;
};

}  // namespace testsupport
