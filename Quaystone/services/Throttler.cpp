#include "services/Throttler.h"

#include "platform/Scheduler.h"
#include "services/Clock.h"

namespace quaystone {

Throttler::Throttler(double timeFrame, QObject* queue) : timeFrame_(timeFrame), queue_(queue) {}

void Throttler::throttle(Action action) {
    const Date now = Clock::shared().now();
    if (runAt_) {
        const double elapsed = now.timeIntervalSinceReferenceDate - runAt_->timeIntervalSinceReferenceDate;
        // NaN is not "less", so a broken clock lets the action through.
        if (elapsed < timeFrame_) return;
    }
    platform::Scheduler::shared().async(queue_, std::move(action));
    runAt_ = now;
}

}  // namespace quaystone
