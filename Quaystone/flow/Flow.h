#pragma once

#include "Hub.h"

#include <QObject>
#include <QString>

#include <memory>

namespace quaystone {

// The library's launch flow: asks the host for the onboarding at the first launch and keeps the
// two settings that outlive the process. Both are read from and written to the standard user
// defaults at every access; the object holds nothing else and announces no change.
class Flow final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* seenOnboardKey = "hasOnboarded";
    static constexpr const char* askRatingsShownCountKey = "Flow.askRatingsShownCount";

    Flow() = default;

    // The one instance in use, made on first access; a host may install another.
    static std::shared_ptr<Flow> shared();
    static void setShared(std::shared_ptr<Flow> flow);

    // A stored value of another type reads as absent, that is as the default.
    bool seenOnboard() const;
    void setSeenOnboard(bool seen);
    qint64 askRatingsShownCount() const;
    void setAskRatingsShownCount(qint64 count);

    void handleEvent(Hub::Event event);
    // Sends showOnboard while the onboarding is unseen, and only then records it as seen, so the
    // host's closure still reads false.
    void handleAppLaunched();
};

}  // namespace quaystone
