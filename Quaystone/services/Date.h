#pragma once

#include <compare>

namespace quaystone {

// A point in time as one double of seconds since 1 January 2001 00:00 UTC. The library stores and
// compares dates in this form; QDateTime keeps only milliseconds and would break exact round trips.
struct Date {
    // 2001-01-01T00:00:00Z in seconds since the Unix epoch.
    static constexpr double referenceSince1970 = 978307200.0;

    double timeIntervalSinceReferenceDate = 0.0;

    static constexpr Date fromTimeIntervalSince1970(double seconds) { return Date{seconds - referenceSince1970}; }
    constexpr double timeIntervalSince1970() const { return timeIntervalSinceReferenceDate + referenceSince1970; }

    friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

}  // namespace quaystone
