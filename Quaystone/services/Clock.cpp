/*
 * shared() returns the clock set through setShared when there is one, and otherwise a process-wide
 * SystemClock; the pointer is atomic so it can be swapped and read across threads.
 */
#include "services/Clock.h"

#include <atomic>
#include <chrono>

namespace quaystone {
namespace {
std::atomic<Clock*> overrideClock{nullptr};
}  // namespace

Clock& Clock::shared() {
    static SystemClock system;
    Clock* clock = overrideClock.load();
    return clock ? *clock : system;
}

void Clock::setShared(Clock* clock) {
    overrideClock.store(clock);
}

Date SystemClock::now() const {
    using namespace std::chrono;
    const auto sinceEpoch = duration<double>(system_clock::now().time_since_epoch()).count();
    return Date::fromTimeIntervalSince1970(sinceEpoch);
}

}  // namespace quaystone
