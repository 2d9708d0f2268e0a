#pragma once

#include <QString>
#include <QStringView>

#include <compare>

namespace quaystone {

class Calendar;

// A point in time as one double of seconds since 1 January 2001 00:00 UTC. The library stores and
// compares dates in this form; QDateTime keeps only milliseconds and would break exact round trips.
struct Date {
    // 2001-01-01T00:00:00Z in seconds since the Unix epoch.
    static constexpr double referenceSince1970 = 978307200.0;
    // The platform's distant past (1 January of the year 1, Julian reckoning) and distant future
    // (4001-01-01 00:00 UTC): the earliest and latest dates the library deals in.
    static constexpr double distantPastSeconds = -63114076800.0;
    static constexpr double distantFutureSeconds = 63113904000.0;

    double timeIntervalSinceReferenceDate = 0.0;

    static constexpr Date fromTimeIntervalSince1970(double seconds) {
        return Date{seconds - referenceSince1970};
    }
    constexpr double timeIntervalSince1970() const {
        return timeIntervalSinceReferenceDate + referenceSince1970;
    }

    static constexpr Date distantPast() { return Date{distantPastSeconds}; }
    static constexpr Date distantFuture() { return Date{distantFutureSeconds}; }

    // The stored text form: the shortest decimal text that reads back to the same double, in plain
    // notation, with ".0" after a whole number ("12.0", "12.5").
    QString rawValue() const;
    // Reads the stored text form: the whole text as a C-locale number. Empty text, leading white
    // space, leftovers, and values that are not finite or lie beyond the distant past or future
    // all give the reference date. Never fails.
    static Date fromRawValue(QStringView text);

    struct Ext;
    // The date paired with a calendar, for the library's calendar questions (services/DateExt.h).
    Ext ext(const Calendar& calendar) const;

    friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

}  // namespace quaystone
