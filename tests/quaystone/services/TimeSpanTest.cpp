/*
 * Tests TimeSpan's unit factors and its split into days, hours, minutes and seconds, then the
 * sleep helpers: seconds to whole nanoseconds, the spans rejected, and cancellation by a stop
 * token.
 */
#include "services/CancellationError.h"
#include "services/Sleep.h"
#include "services/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

namespace {

using namespace quaystone;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

TEST(TimeSpan, MultipliesOneFactorAtATimeLeftToRight) {
    for (double n : {0.0, 1.0, 1.5, 0.1, 1.0 / 3.0, -2.7, 1e-7}) {
        // Expected values repeat the same left-to-right products, so the doubles must match bit
        // for bit: days(1.5) is 1.5*60*60*24 = 129600.
        EXPECT_EQ(TimeSpan::minutes(n), n * 60) << n;
        EXPECT_EQ(TimeSpan::hours(n), n * 60 * 60) << n;
        EXPECT_EQ(TimeSpan::days(n), n * 60 * 60 * 24) << n;
        EXPECT_EQ(TimeSpan::weeks(n), n * 60 * 60 * 24 * 7) << n;
        EXPECT_EQ(TimeSpan::months(n), n * 60 * 60 * 24 * 30) << n;
        EXPECT_EQ(TimeSpan::years(n), n * 60 * 60 * 24 * 365) << n;
    }
    EXPECT_EQ(TimeSpan::days(1.5), 129600.0);
    // A month counts as 30 days and a year as 365.
    EXPECT_EQ(TimeSpan::months(1), 2592000.0);
    EXPECT_EQ(TimeSpan::years(1), 31536000.0);
}

TEST(TimeSpan, TimeComponentsDropTheFractionThenSplit) {
    struct Case {
        double seconds;
        TimeComponents parts;
    };
    // The fraction is cut toward zero first: 90061.9 becomes 90061 = 86400 + 3600 + 60 + 1, and
    // -0.5 becomes 0. Negative spans give negative parts, NaN gives zeros, and infinities or
    // values past int64 clamp to its limits before splitting.
    const Case cases[] = {
        {90061.9, {1, 1, 1, 1}},
        {-90061.9, {-1, -1, -1, -1}},
        {59.999, {0, 0, 0, 59}},
        {-0.5, {0, 0, 0, 0}},
        {3600, {0, 1, 0, 0}},
        {nan, {0, 0, 0, 0}},
        {inf, {int64Max / 86400, (int64Max % 86400) / 3600, (int64Max % 3600) / 60, int64Max % 60}},
        {1e30, {int64Max / 86400, (int64Max % 86400) / 3600, (int64Max % 3600) / 60, int64Max % 60}},
        {-inf, {int64Min / 86400, (int64Min % 86400) / 3600, (int64Min % 3600) / 60, int64Min % 60}},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeSpan::timeComponents(c.seconds), c.parts) << c.seconds;
}

TEST(Sleep, ConvertsSecondsToWholeNanoseconds) {
    // The result truncates: 1.0000000019 s is 1000000001.9 ns, giving 1000000001; -0.5 ns
    // truncates to 0 and passes, and 1e10 s needs an unsigned 64-bit count.
    EXPECT_EQ(sleepNanoseconds(0.5), 500'000'000u);
    EXPECT_EQ(sleepNanoseconds(0.0), 0u);
    EXPECT_EQ(sleepNanoseconds(-0.0), 0u);
    EXPECT_EQ(sleepNanoseconds(-0.0000000005), 0u);
    EXPECT_EQ(sleepNanoseconds(1.0000000019), 1'000'000'001u);
    EXPECT_EQ(sleepNanoseconds(1e10), 10'000'000'000'000'000'000u);  // beyond int64 nanoseconds
}

TEST(Sleep, RejectsSpansWithoutASoundConversion) {
    // -1 ns is already rejected, and 18446744073.709551616 s is 2^64 ns, one past the unsigned
    // range.
    for (double bad : {nan, inf, -inf, -0.000000001, -1.0, 18446744073.709551616, 1e300})
        EXPECT_THROW(sleepNanoseconds(bad), std::invalid_argument) << bad;
    EXPECT_THROW(sleep(nan), std::invalid_argument);
}

TEST(Sleep, ReturnsAfterAShortSpan) {
    EXPECT_NO_THROW(sleep(0.001));
}

TEST(Sleep, ThrowsWhenCancelledBeforeOrDuring) {
    std::stop_source stopped;
    stopped.request_stop();
    // A token already stopped throws even for a zero span.
    EXPECT_THROW(sleep(0.0, stopped.get_token()), CancellationError);

    // The stop arrives before or during an hour-long wait; either way the wait ends by throwing.
    std::stop_source source;
    // The jthread joins when it leaves scope, after the sleep has thrown.
    std::jthread canceller([&] { source.request_stop(); });
    EXPECT_THROW(sleep(3600.0, source.get_token()), CancellationError);
}

}  // namespace
