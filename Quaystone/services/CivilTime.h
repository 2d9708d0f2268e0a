/*
 * Converts between proleptic Gregorian dates and counts of days or local seconds from 1970-01-01,
 * and builds its calendar helpers on those two conversions; fromLocalSeconds splits a count into a
 * day and a time of day, and localSeconds joins them back.
 */
#pragma once

#include <cstdint>

namespace quaystone {

// A proleptic Gregorian wall-clock time, counted in "local seconds": seconds since 1970-01-01 00:00
// of the same wall clock, as if that clock were UTC. Day arithmetic on local seconds never meets a
// daylight-saving change; LocalTimeResolver maps them back to instants.
struct CivilTime {
    std::int64_t year = 1970;
    int month = 1;  // 1...12
    int day = 1;    // 1...31
    int hour = 0;
    int minute = 0;
    int second = 0;

    static constexpr std::int64_t secondsPerDay = 86400;

    static constexpr bool isLeapYear(std::int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }
    static constexpr int daysInMonth(std::int64_t y, int m) {
        constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return m == 2 && isLeapYear(y) ? 29 : lengths[m - 1];
    }
    static constexpr int daysInYear(std::int64_t y) { return isLeapYear(y) ? 366 : 365; }

    // Days since 1970-01-01 (the well-known era-based conversion, exact for any year).
    static constexpr std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
        // Years are counted from March, so January and February belong to the year before and a
        // leap day falls at the end of the counted year.
        y -= m <= 2;
        const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
        const std::int64_t yoe = y - era * 400;
        const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
        const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        // Worked through for 1970-01-01: y is 1969, era 4, yoe 369, doy 306 and doe 135080, so the
        // result is 584388 + 135080 - 719468 = 0.
        return era * 146097 + doe - 719468;
    }

    static constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
        // Rounds toward negative infinity: floorDiv(-1, 86400) is -1, so local second -1 is
        // 1969-12-31 23:59:59.
        return a / b - (a % b != 0 && (a < 0) != (b < 0));
    }

    static constexpr CivilTime fromDays(std::int64_t z) {
        z += 719468;
        const std::int64_t era = floorDiv(z, 146097);
        const std::int64_t doe = z - era * 146097;
        const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const std::int64_t mp = (5 * doy + 2) / 153;
        const int d = int(doy - (153 * mp + 2) / 5 + 1);
        const int m = int(mp < 10 ? mp + 3 : mp - 9);
        // The m <= 2 term undoes the March-based year, moving January and February back into the
        // following calendar year.
        return CivilTime{yoe + era * 400 + (m <= 2), m, d, 0, 0, 0};
    }

    static constexpr CivilTime fromLocalSeconds(std::int64_t local) {
        const std::int64_t days = floorDiv(local, secondsPerDay);
        const std::int64_t rest = local - days * secondsPerDay;
        CivilTime c = fromDays(days);
        c.hour = int(rest / 3600);
        c.minute = int(rest % 3600 / 60);
        c.second = int(rest % 60);
        return c;
    }

    constexpr std::int64_t days() const { return daysFromCivil(year, month, day); }
    constexpr std::int64_t localSeconds() const {
        // Fields are not range-checked, so an hour of 24 lands on the next day's midnight.
        return days() * secondsPerDay + hour * 3600 + minute * 60 + second;
    }
    // 1 = Sunday ... 7 = Saturday; 1970-01-01 was a Thursday.
    constexpr int weekday() const { return int(days() - floorDiv(days() + 4, 7) * 7 + 4) + 1; }
    constexpr int dayOfYear() const { return int(days() - daysFromCivil(year, 1, 1)) + 1; }
    constexpr CivilTime midnight() const { return CivilTime{year, month, day, 0, 0, 0}; }
};

}  // namespace quaystone
