#pragma once

#include "services/Ext.h"
#include "services/CivilTime.h"
#include "services/Date.h"
#include "services/DateComponents.h"
#include "services/DateInterval.h"
#include "services/LocalTimeResolver.h"

#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace quaystone {

class Calendar;
template <>
struct Ext<Calendar>;

// A Gregorian calendar in one time zone, with the week rules of a locale: the calendar the library's
// date operations are always handed. Daylight-saving changes are decided by one LocalTimeResolver.
// Operations on a date that is not finite, or lies far outside the years 1 to 4000, give no value.
class Calendar {
public:
    enum class Component {
        era,
        year,
        month,
        day,
        hour,
        minute,
        second,
        nanosecond,
        weekday,
        weekdayOrdinal,
        weekOfMonth,
        weekOfYear,
        yearForWeekOfYear,
    };

    // UTC, weeks from Sunday, a first week of at least one day, the default locale.
    Calendar();
    Calendar(QTimeZone timeZone, QLocale locale, int firstWeekday = 1, int minimumDaysInFirstWeek = 1);
    // The week rules (first weekday, minimum days in the first week) come from the locale's data.
    static Calendar gregorian(QTimeZone timeZone, QLocale locale);

    const QTimeZone& timeZone() const { return timeZone_; }
    const QLocale& locale() const { return locale_; }
    int firstWeekday() const { return firstWeekday_; }
    int minimumDaysInFirstWeek() const { return minimumDaysInFirstWeek_; }

    std::optional<int> component(Component component, Date date) const;
    // The first moment of the day; in a zone that skips midnight, the first time that exists.
    std::optional<Date> startOfDay(Date date) const;
    // Day, week (weekOfMonth, weekOfYear), month, year, hour, minute or second containing the date.
    std::optional<DateInterval> dateInterval(Component unit, Date date) const;
    // Without wrapping: larger fields carry. Clock time is kept for day and larger units; a result in
    // a spring-forward gap moves on by the gap's length.
    std::optional<Date> dateByAdding(Component component, int value, Date date) const;
    // The date itself when the field already has the value, else the next matching date forward
    // (fields below the set one at their start): setting day 1 on 5 March gives 1 April 00:00.
    std::optional<Date> dateBySetting(Component component, int value, Date date) const;
    // The first date after `after` whose wall-clock fields match; fields below the smallest given
    // one are at their start. A time skipped by daylight saving gives the next existing time; a
    // repeated time gives its first occurrence.
    std::optional<Date> nextDate(Date after, const DateComponents& matching) const;
    // Whole units from one date to another (day, weekOfMonth, weekOfYear, month, year).
    std::optional<int> difference(Component component, Date from, Date to) const;
    bool isDate(Date date, Date other, Component granularity) const;
    bool isDateInToday(Date date, Date now) const;
    bool isDateInTomorrow(Date date, Date now) const;
    bool isDateInYesterday(Date date, Date now) const;

    // Short weekday names in the calendar's language, Sunday first.
    QStringList shortWeekdaySymbols() const;

    Ext<Calendar> ext() const;

private:
    struct Moment;
    std::optional<Moment> split(Date date) const;
    Date fromLocal(std::int64_t localSeconds, double fraction, LocalTimeResolver::Gap gap) const;
    std::optional<std::int64_t> nextMatchingLocal(std::int64_t fromLocal,
                                                  const DateComponents& matching) const;
    int weekNumber(int desiredDay, int dayOfPeriod, int dayOfWeek) const;
    std::pair<int, std::int64_t> weekOfYear(const CivilTime& civil) const;

    QTimeZone timeZone_;
    QLocale locale_;
    int firstWeekday_ = 1;
    int minimumDaysInFirstWeek_ = 1;
    LocalTimeResolver resolver_;
};

}  // namespace quaystone
