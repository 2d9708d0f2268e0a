#pragma once

#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "tools/AppServices.h"
#include "tools/ShareService.h"

// The services a developer program builds the app's screens on: the process defaults (the real clock,
// the standard preferences under the program's folders, the default centre) and a share sheet that
// has no window to present from.
class ProgramServices {
public:
    lumaveil::AppServices get() {
        return {platform::Scheduler::shared(), platform::UserDefaults::standard(),
                platform::NotificationCenter::defaultCenter(), share_};
    }

private:
    class NoWindowShareService final : public lumaveil::ShareService {
    public:
        void shareImage(const QImage&, Completion completion) override {
            if (completion) completion(false);
        }
    };
    NoWindowShareService share_;
};
