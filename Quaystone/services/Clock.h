#pragma once

#include "services/Date.h"

namespace quaystone {

// The wall clock, as a seam: "today" and the throttler read it, tests set it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Date now() const = 0;

    static Clock& shared();
    // Test hook: nullptr restores the system clock. The caller keeps ownership.
    static void setShared(Clock* clock);
};

class SystemClock final : public Clock {
public:
    Date now() const override;
};

// Stands still until a test moves it; it may also be set back, as a wall clock can be.
class ManualClock final : public Clock {
public:
    explicit ManualClock(Date start = Date{}) : now_(start) {}
    Date now() const override { return now_; }
    void set(Date date) { now_ = date; }
    void advance(double seconds) { now_.timeIntervalSinceReferenceDate += seconds; }

private:
    Date now_;
};

// Installs a ManualClock for the lifetime of the scope.
class ScopedManualClock {
public:
    explicit ScopedManualClock(Date start = Date{}) : clock_(start) { Clock::setShared(&clock_); }
    ~ScopedManualClock() { Clock::setShared(nullptr); }
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
    ManualClock* operator->() { return &clock_; }
    ManualClock& get() { return clock_; }

private:
    ManualClock clock_;
};

}  // namespace quaystone
