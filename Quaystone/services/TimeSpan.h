#pragma once

#include <cstdint>

namespace quaystone {

struct TimeComponents {
    std::int64_t days = 0;
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;

    friend bool operator==(const TimeComponents&, const TimeComponents&) = default;
};

// Spans in seconds. Each product is taken one factor at a time, left to right (n × 60 × 60 ...), as
// the stored values were computed; a month is 30 days and a year 365.
struct TimeSpan {
    static double minutes(double n) { return n * 60; }
    static double hours(double n) { return n * 60 * 60; }
    static double days(double n) { return n * 60 * 60 * 24; }
    static double weeks(double n) { return n * 60 * 60 * 24 * 7; }
    static double months(double n) { return n * 60 * 60 * 24 * 30; }
    static double years(double n) { return n * 60 * 60 * 24 * 365; }

    // Whole seconds (rounded toward zero) split into days, hours, minutes and seconds; a negative
    // span gives negative parts. NaN gives zeros; values beyond 64 bits saturate.
    static TimeComponents timeComponents(double seconds);
};

}  // namespace quaystone
