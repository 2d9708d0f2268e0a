/*
 * Answers Gregorian calendar questions about Date instants in one time zone. split turns an
 * instant into whole seconds, a fraction, wall-clock seconds and civil fields. The work is done on
 * wall-clock time, and results go back to instants through the resolver with a gap rule. Every
 * query first goes through split, so a non-finite date or one beyond workableSeconds gives
 * nothing. Week numbering depends on firstWeekday_ and minimumDaysInFirstWeek_, which gregorian
 * reads from ICU for the locale. nextDate and dateBySetting search forward with nextMatchingLocal,
 * within a fixed number of steps.
 */
#include "services/Calendar.h"

#include <unicode/ucal.h>

#include <algorithm>
#include <cmath>

namespace quaystone {
namespace {

using Component = Calendar::Component;
using Gap = LocalTimeResolver::Gap;

// Seconds since 1970 beyond which no calendar answer is given: far past the years 1 to 4000, yet
// well inside 64-bit seconds and int years.
constexpr double workableSeconds = 1e13;
// The step limit caps both search loops, so an impossible request such as the 30th of February
// runs out of steps and gives nothing.
constexpr int searchSteps = 20000;

int clampWeekday(int weekday) {
    // Also used for the minimum days, so both week settings stay in 1 to 7.
    return std::clamp(weekday, 1, 7);
}

CivilTime firstOfNextMonth(const CivilTime& c) {
    return c.month == 12 ? CivilTime{c.year + 1, 1, 1} : CivilTime{c.year, c.month + 1, 1};
}

CivilTime nextDay(const CivilTime& c) {
    return CivilTime::fromDays(c.days() + 1);
}

CivilTime startOfNextHour(const CivilTime& c) {
    // The time is cut to the hour before the hour is added, so 23:40 becomes 00:00 on the next
    // day.
    return CivilTime::fromLocalSeconds(CivilTime{c.year, c.month, c.day, c.hour}.localSeconds() + 3600);
}

CivilTime startOfNextMinute(const CivilTime& c) {
    return CivilTime::fromLocalSeconds(CivilTime{c.year, c.month, c.day, c.hour, c.minute}.localSeconds() +
                                       60);
}

bool inRange(const std::optional<int>& v, int low, int high) {
    // A field that is not given always passes.
    return !v || (*v >= low && *v <= high);
}

// Fields below the smallest given one are at their start: {hour: 9} means 09:00:00.
DateComponents withLowerFieldsAtStart(DateComponents m) {
    // A weekday counts as a day-level field, so {weekday: 2} leaves the day free rather than
    // forcing the 1st.
    const bool day = m.day || m.weekday;
    if (m.second) return m;
    m.second = 0;
    if (m.minute) return m;
    m.minute = 0;
    if (m.hour) return m;
    m.hour = 0;
    if (day) return m;
    m.day = 1;
    if (m.month) return m;
    m.month = 1;
    return m;
}

}  // namespace

struct Calendar::Moment {
    std::int64_t whole;  // seconds since 1970
    double fraction;     // 0 <= fraction < 1
    std::int64_t local;  // wall-clock seconds
    CivilTime civil;
};

Calendar::Calendar() : Calendar(QTimeZone::utc(), QLocale()) {}

Calendar::Calendar(QTimeZone timeZone, QLocale locale, int firstWeekday, int minimumDaysInFirstWeek)
    : timeZone_(std::move(timeZone)),
      locale_(std::move(locale)),
      firstWeekday_(clampWeekday(firstWeekday)),
      minimumDaysInFirstWeek_(clampWeekday(minimumDaysInFirstWeek)),
      resolver_(timeZone_) {}

Calendar Calendar::gregorian(QTimeZone timeZone, QLocale locale) {
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = locale.name().toUtf8();
    // ICU is opened only to read the locale's week settings; if it fails, both settings stay 1.
    UCalendar* icu = ucal_open(u"UTC", -1, name.constData(), UCAL_GREGORIAN, &status);
    int first = 1, minimumDays = 1;
    if (U_SUCCESS(status) && icu) {
        first = ucal_getAttribute(icu, UCAL_FIRST_DAY_OF_WEEK);  // 1 = Sunday, as here
        minimumDays = ucal_getAttribute(icu, UCAL_MINIMAL_DAYS_IN_FIRST_WEEK);
    }
    if (icu) ucal_close(icu);
    return Calendar(std::move(timeZone), std::move(locale), first, minimumDays);
}

std::optional<Calendar::Moment> Calendar::split(Date date) const {
    const double seconds = date.timeIntervalSince1970();
    // Non-finite dates and those beyond ±1e13 seconds give nothing.
    if (!std::isfinite(seconds) || std::fabs(seconds) > workableSeconds) return std::nullopt;
    // Flooring keeps the fraction non-negative: -1.25 splits into -2 and 0.75.
    const double whole = std::floor(seconds);
    Moment m{std::int64_t(whole), seconds - whole, 0, {}};
    m.local = resolver_.localSeconds(m.whole);
    m.civil = CivilTime::fromLocalSeconds(m.local);
    return m;
}

Date Calendar::fromLocal(std::int64_t localSeconds, double fraction, Gap gap) const {
    return Date::fromTimeIntervalSince1970(double(resolver_.resolve(localSeconds, gap)) + fraction);
}

// ICU's week numbering: a week starts on the first weekday, and a first partial week counts as
// week 1 when it has at least the minimum days.
int Calendar::weekNumber(int desiredDay, int dayOfPeriod, int dayOfWeek) const {
    // Example with weeks starting Sunday and a minimum of 1: 1 January 2025 is weekday 4 and day
    // 1. The period then starts 3 places into the week, the division gives 0, and 7 - 3 ≥ 1 makes
    // it week 1.
    int periodStartDayOfWeek = (dayOfWeek - firstWeekday_ - dayOfPeriod + 1) % 7;
    // C++ % can give a negative result, so it is brought back into 0 to 6.
    if (periodStartDayOfWeek < 0) periodStartDayOfWeek += 7;
    int week = (desiredDay + periodStartDayOfWeek - 1) / 7;
    if (7 - periodStartDayOfWeek >= minimumDaysInFirstWeek_) ++week;
    return week;
}

// Week of year and the year it belongs to: early January may lie in last year's last week, late
// December in next year's first.
std::pair<int, std::int64_t> Calendar::weekOfYear(const CivilTime& civil) const {
    const int dayOfYear = civil.dayOfYear();
    const int dayOfWeek = civil.weekday();
    const int relativeDayOfWeek = (dayOfWeek - firstWeekday_ + 7) % 7;
    int week = weekNumber(dayOfYear, dayOfYear, dayOfWeek);
    // Week 0 means the day belongs to last year's final week, so the day is counted again from the
    // previous year's start.
    if (week == 0) {
        const int previousDayOfYear = dayOfYear + CivilTime::daysInYear(civil.year - 1);
        return {weekNumber(previousDayOfYear, previousDayOfYear, dayOfWeek), civil.year - 1};
    }
    const int lastDayOfYear = CivilTime::daysInYear(civil.year);
    // Example with Monday first and a minimum of 4: 29 December 2025 is day 363 at relative day 0,
    // and 31 December falls at relative day 2. The 4 days left (6 - 2) meet the minimum and the
    // week passes day 365, so the 29th is week 1 of 2026.
    if (dayOfYear >= lastDayOfYear - 5) {
        int lastRelativeDayOfWeek = (relativeDayOfWeek + lastDayOfYear - dayOfYear) % 7;
        if (lastRelativeDayOfWeek < 0) lastRelativeDayOfWeek += 7;
        if (6 - lastRelativeDayOfWeek >= minimumDaysInFirstWeek_ &&
            dayOfYear + 7 - relativeDayOfWeek > lastDayOfYear)
            return {1, civil.year + 1};
    }
    return {week, civil.year};
}

std::optional<int> Calendar::component(Component component, Date date) const {
    const auto m = split(date);
    if (!m) return std::nullopt;
    const CivilTime& c = m->civil;
    switch (component) {
        case Component::era:
            // Years 1 and later are era 1; year 0 and earlier are era 0.
            return c.year >= 1 ? 1 : 0;
        case Component::year:
            return int(c.year);
        case Component::month:
            return c.month;
        case Component::day:
            return c.day;
        case Component::hour:
            return c.hour;
        case Component::minute:
            return c.minute;
        case Component::second:
            return c.second;
        case Component::nanosecond:
            // Nanoseconds are truncated from the double fraction, so they carry its limited
            // precision.
            return int(m->fraction * 1e9);
        case Component::weekday:
            return c.weekday();
        case Component::weekdayOrdinal:
            // Days 1–7 give 1, days 8–14 give 2, and so on.
            return (c.day - 1) / 7 + 1;
        case Component::weekOfMonth:
            return weekNumber(c.day, c.day, c.weekday());
        case Component::weekOfYear:
            return weekOfYear(c).first;
        case Component::yearForWeekOfYear:
            return int(weekOfYear(c).second);
    }
    // Reached only for a value outside the enum.
    return std::nullopt;
}

std::optional<Date> Calendar::startOfDay(Date date) const {
    const auto interval = dateInterval(Component::day, date);
    if (!interval) return std::nullopt;
    return interval->start;
}

std::optional<DateInterval> Calendar::dateInterval(Component unit, Date date) const {
    const auto m = split(date);
    if (!m) return std::nullopt;
    const CivilTime& c = m->civil;
    const auto wallInterval = [&](const CivilTime& start, const CivilTime& end) {
        // Day-level bounds are wall-clock starts; a start lying in a skipped stretch is resolved
        // by the toGapEnd rule.
        return DateInterval{fromLocal(start.localSeconds(), 0, Gap::toGapEnd),
                            fromLocal(end.localSeconds(), 0, Gap::toGapEnd)};
    };
    // Below a day the interval follows the instant, so the two runs of a repeated hour stay apart.
    const auto instantInterval = [&](std::int64_t intoUnit, std::int64_t length) {
        // For the hour around 10:17:42, intoUnit is 1062 seconds; the start is that far back from
        // the whole second, and the fraction is dropped.
        const double start = double(m->whole - intoUnit);
        return DateInterval{Date::fromTimeIntervalSince1970(start),
                            Date::fromTimeIntervalSince1970(start + double(length))};
    };
    switch (unit) {
        case Component::day:
        case Component::weekday:
            return wallInterval(c.midnight(), nextDay(c));
        case Component::weekOfMonth:
        case Component::weekOfYear: {
            // The number of days back to the week's first day: with Monday first, a Sunday goes
            // back 6.
            const int back = (c.weekday() - firstWeekday_ + 7) % 7;
            const CivilTime start = CivilTime::fromDays(c.days() - back);
            return wallInterval(start, CivilTime::fromDays(start.days() + 7));
        }
        case Component::month:
            return wallInterval(CivilTime{c.year, c.month, 1}, firstOfNextMonth(c));
        case Component::year:
            return wallInterval(CivilTime{c.year, 1, 1}, CivilTime{c.year + 1, 1, 1});
        case Component::hour:
            return instantInterval(c.minute * 60 + c.second, 3600);
        case Component::minute:
            return instantInterval(c.second, 60);
        case Component::second:
            return instantInterval(0, 1);
        // era, nanosecond, weekdayOrdinal and yearForWeekOfYear have no interval.
        default:
            return std::nullopt;
    }
}

std::optional<Date> Calendar::dateByAdding(Component component, int value, Date date) const {
    const auto m = split(date);
    if (!m) return std::nullopt;
    const CivilTime& c = m->civil;
    // The wall-clock time of day is kept across day and month moves; a landing inside a gap is
    // shifted by the gap.
    const std::int64_t timeOfDay = m->local - c.midnight().localSeconds();
    const auto onDay = [&](std::int64_t days) {
        return fromLocal(days * CivilTime::secondsPerDay + timeOfDay, m->fraction, Gap::shiftByGap);
    };
    const auto monthsLater = [&](std::int64_t months) {
        // Months are counted from year 0, so 31 January 2024 plus 1 gives February 2024. The day
        // is then capped to 29, and floorDiv makes January minus 1 the previous December.
        const std::int64_t index = c.year * 12 + (c.month - 1) + months;
        const std::int64_t year = CivilTime::floorDiv(index, 12);
        const int month = int(index - year * 12) + 1;
        // The 31st plus one month is the last day of a shorter month.
        const int day = std::min(c.day, CivilTime::daysInMonth(year, month));
        return onDay(CivilTime::daysFromCivil(year, month, day));
    };
    const auto plusSeconds = [&](double seconds) {
        // Hours, minutes and seconds add elapsed time, not wall-clock time, so across a
        // daylight-saving change one hour later need not read one hour later.
        return Date{date.timeIntervalSinceReferenceDate + seconds};
    };
    std::optional<Date> result;
    switch (component) {
        case Component::year:
        case Component::yearForWeekOfYear:
            // yearForWeekOfYear is moved like a plain calendar year.
            result = monthsLater(std::int64_t(value) * 12);
            break;
        case Component::month:
            result = monthsLater(value);
            break;
        case Component::day:
        case Component::weekday:
            result = onDay(c.days() + value);
            break;
        case Component::weekOfMonth:
        case Component::weekOfYear:
        case Component::weekdayOrdinal:
            result = onDay(c.days() + std::int64_t(value) * 7);
            break;
        case Component::hour:
            result = plusSeconds(double(value) * 3600);
            break;
        case Component::minute:
            result = plusSeconds(double(value) * 60);
            break;
        case Component::second:
            result = plusSeconds(double(value));
            break;
        case Component::nanosecond:
            result = plusSeconds(double(value) * 1e-9);
            break;
        case Component::era:
            return std::nullopt;
    }
    // A result outside the workable range gives nothing, like an input would.
    if (!result || !split(*result)) return std::nullopt;
    return result;
}

std::optional<Date> Calendar::dateBySetting(Component component, int value, Date date) const {
    const auto current = this->component(component, date);
    if (!current) return std::nullopt;
    // A different value is found by searching forward, so setting only ever moves later: hour 9
    // set at 14:00 gives 09:00:00 on the next day.
    if (*current == value) return date;
    DateComponents target;
    switch (component) {
        case Component::year:
            target.year = value;
            break;
        case Component::month:
            target.month = value;
            break;
        case Component::day:
            target.day = value;
            break;
        case Component::hour:
            target.hour = value;
            break;
        case Component::minute:
            target.minute = value;
            break;
        case Component::second:
            target.second = value;
            break;
        case Component::weekday:
            target.weekday = value;
            break;
        // Only the seven components above can be set.
        default:
            return std::nullopt;
    }
    return nextDate(date, target);
}

std::optional<Date> Calendar::nextDate(Date after, const DateComponents& matching) const {
    const auto m = split(after);
    if (!m) return std::nullopt;
    // The wall-clock search starts at `after` itself; the instant check below then requires a
    // strictly later whole second.
    std::int64_t from = m->local;
    for (int step = 0; step < searchSteps; ++step) {
        const auto candidate = nextMatchingLocal(from, matching);
        if (!candidate) return std::nullopt;
        // The first occurrence of a repeated time may lie before `after`; keep searching then.
        const std::int64_t instant = resolver_.resolve(*candidate, Gap::toGapEnd);
        if (instant > m->whole) return Date::fromTimeIntervalSince1970(double(instant));
        // Moves one wall-clock second past the rejected match before searching again.
        from = *candidate + 1;
    }
    return std::nullopt;
}

// The first wall-clock time at or after `fromLocal` whose fields match, each failed field moving on
// to the start of the next larger unit.
std::optional<std::int64_t> Calendar::nextMatchingLocal(std::int64_t fromLocal,
                                                        const DateComponents& given) const {
    // Out-of-range fields give nothing at once instead of searching.
    if (!inRange(given.month, 1, 12) || !inRange(given.day, 1, 31) || !inRange(given.hour, 0, 23) ||
        !inRange(given.minute, 0, 59) || !inRange(given.second, 0, 59) || !inRange(given.weekday, 1, 7))
        return std::nullopt;
    const DateComponents want = withLowerFieldsAtStart(given);
    CivilTime c = CivilTime::fromLocalSeconds(fromLocal);
    // The search stops in the year reached at the workable limit.
    const std::int64_t lastYear = CivilTime::fromLocalSeconds(std::int64_t(workableSeconds)).year;
    for (int step = 0; step < searchSteps; ++step) {
        if (c.year > lastYear) return std::nullopt;
        if (want.year) {
            if (c.year > *want.year) return std::nullopt;
            // The search only moves forward, so a wanted year already passed gives nothing and an
            // earlier one jumps to its 1 January.
            if (c.year < *want.year) c = CivilTime{*want.year, 1, 1};
        }
        if (want.month && c.month != *want.month) {
            // A wanted month already past this year moves to next year's 1 January.
            c = c.month < *want.month ? CivilTime{c.year, *want.month, 1} : CivilTime{c.year + 1, 1, 1};
            continue;
        }
        if (want.day && c.day != *want.day) {
            // A day already passed, or one the month lacks (the 31st in April), moves on to the
            // first of the next month.
            if (c.day > *want.day || *want.day > CivilTime::daysInMonth(c.year, c.month)) {
                c = firstOfNextMonth(c);
                continue;
            }
            c = CivilTime{c.year, c.month, *want.day};
        }
        // With both day and weekday given, only dates where both hold match: day 13 with weekday 6
        // goes month by month to a Friday the 13th.
        if (want.weekday && c.weekday() != *want.weekday) {
            c = nextDay(c);
            continue;
        }
        if (want.hour && c.hour != *want.hour) {
            // An hour already passed today moves to the next day.
            if (c.hour > *want.hour) {
                c = nextDay(c);
                continue;
            }
            c = CivilTime{c.year, c.month, c.day, *want.hour};
        }
        if (want.minute && c.minute != *want.minute) {
            if (c.minute > *want.minute) {
                c = startOfNextHour(c);
                continue;
            }
            c = CivilTime{c.year, c.month, c.day, c.hour, *want.minute};
        }
        if (want.second && c.second != *want.second) {
            if (c.second > *want.second) {
                c = startOfNextMinute(c);
                continue;
            }
            c.second = *want.second;
        }
        // Every given field now matches, so this wall-clock time is the answer.
        return c.localSeconds();
    }
    return std::nullopt;
}

std::optional<int> Calendar::difference(Component component, Date from, Date to) const {
    const auto a = split(from);
    const auto b = split(to);
    if (!a || !b) return std::nullopt;
    // Wall-clock spans, so a day across a daylight-saving change still counts as one.
    const double wall = double(b->local - a->local) + (b->fraction - a->fraction);
    const auto wholeMonths = [&] {
        std::int64_t months = (b->civil.year - a->civil.year) * 12 + (b->civil.month - a->civil.month);
        const std::int64_t aRest = a->local - CivilTime{a->civil.year, a->civil.month, 1}.localSeconds();
        const std::int64_t bRest = b->local - CivilTime{b->civil.year, b->civil.month, 1}.localSeconds();
        // A month counts only once the later date has passed the earlier one's point in its month:
        // from 31 January 10:00 to 28 February the months drop from 1 to 0.
        if (months > 0 && bRest < aRest) --months;
        if (months < 0 && bRest > aRest) ++months;
        return months;
    };
    switch (component) {
        case Component::day:
            // Truncation toward zero: -1.5 days counts as -1.
            return int(std::trunc(wall / 86400));
        case Component::weekOfMonth:
        case Component::weekOfYear:
            return int(std::trunc(wall / (86400 * 7)));
        case Component::month:
            return int(wholeMonths());
        case Component::year:
            // Years are whole months divided by 12, truncated toward zero.
            return int(wholeMonths() / 12);
        default:
            return std::nullopt;
    }
}

bool Calendar::isDate(Date date, Date other, Component granularity) const {
    const auto a = dateInterval(granularity, date);
    const auto b = dateInterval(granularity, other);
    // Dates in the same unit share the start of its interval.
    if (a && b) return a->start == b->start;
    if (granularity == Component::nanosecond) return date == other;
    // Units without an interval compare their component values; a date outside the workable range
    // never matches.
    const auto x = component(granularity, date);
    return x && x == component(granularity, other);
}

bool Calendar::isDateInToday(Date date, Date now) const {
    return isDate(date, now, Component::day);
}

bool Calendar::isDateInTomorrow(Date date, Date now) const {
    // Tomorrow is one calendar day later, not 86400 seconds later.
    const auto tomorrow = dateByAdding(Component::day, 1, now);
    return tomorrow && isDate(date, *tomorrow, Component::day);
}

bool Calendar::isDateInYesterday(Date date, Date now) const {
    const auto yesterday = dateByAdding(Component::day, -1, now);
    return yesterday && isDate(date, *yesterday, Component::day);
}

QStringList Calendar::shortWeekdaySymbols() const {
    // Sunday comes first so that list position plus one is the weekday number used here.
    QStringList names{locale_.dayName(Qt::Sunday, QLocale::ShortFormat)};
    for (int day = Qt::Monday; day <= Qt::Saturday; ++day)
        names << locale_.dayName(day, QLocale::ShortFormat);
    return names;
}

}  // namespace quaystone
