/*
 * Tests Calendar and its date extensions over a time zone and locale: interval starts and ends,
 * day and week counts, component reads, arithmetic, field setting, searches for matching dates,
 * and how LocalTimeResolver settles wall-clock times that a daylight-saving change skips or
 * repeats. utc() builds instants from UTC civil fields, while the CalendarInZone fixture builds
 * them from the zone's own wall clock, so one set of rows runs in both UTC and New York. Results
 * are Date values compared exactly, and DatePrinter prints them on failure.
 */
#include "services/CalendarExt.h"
#include "services/CivilTime.h"
#include "services/Clock.h"
#include "services/DateExt.h"
#include "services/LocalTimeResolver.h"

#include "DatePrinter.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace quaystone;
using Component = Calendar::Component;

const QLocale english(QLocale::English, QLocale::UnitedStates);

Date utc(std::int64_t y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    // CivilTime::localSeconds counts a wall clock as if it were UTC, so reading that count as
    // seconds since 1970 gives the instant of that UTC time.
    return Date::fromTimeIntervalSince1970(double(CivilTime{y, m, d, h, mi, s}.localSeconds()));
}

QTimeZone zone(const char* name) {
    QTimeZone tz(name);
    // Zones come from the system tz database; a missing one yields an invalid QTimeZone, on which
    // the fixture's SetUp then stops.
    EXPECT_TRUE(tz.isValid()) << "time zone " << name << " is missing: install the tzdata package";
    return tz;
}

// Calendar rows that hold in every zone; times are the zone's wall-clock times.
class CalendarInZone : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        tz = zone(GetParam());
        ASSERT_TRUE(tz.isValid());
        calendar = Calendar(tz, english);
    }
    // An unambiguous wall-clock time of the zone.
    Date at(int y, int m, int d, int h = 0, int mi = 0) const {
        // QDateTime with a zone resolves the wall time to one instant; callers pass only times
        // that occur once, so no gap or repeat rule is involved.
        const QDateTime t(QDate(y, m, d), QTime(h, mi), tz);
        return Date::fromTimeIntervalSince1970(double(t.toSecsSinceEpoch()));
    }
    QTimeZone tz;
    Calendar calendar;
};

TEST_P(CalendarInZone, IntervalEndsAreTheNextIntervalsFirstMoment) {
    const auto e = at(2024, 3, 10, 15).ext(calendar);
    // Ends are exclusive: the end of a day is the next midnight, not the last second before it.
    EXPECT_EQ(e.startOfDay(), at(2024, 3, 10));
    EXPECT_EQ(e.endOfDay(), at(2024, 3, 11));
    EXPECT_EQ(e.startOfMonth(), at(2024, 3, 1));
    EXPECT_EQ(e.endOfMonth(), at(2024, 4, 1));
    // The English US locale starts weeks on Sunday, so the week of a Sunday begins on that same
    // day.
    EXPECT_EQ(e.startOfWeek(), at(2024, 3, 10));  // a Sunday
    EXPECT_EQ(e.endOfWeek(), at(2024, 3, 17));
    EXPECT_EQ(at(2025, 6, 15, 9).ext(calendar).startOfYear(), at(2025, 1, 1));
    EXPECT_EQ(at(2025, 6, 15, 9).ext(calendar).endOfYear(), at(2026, 1, 1));
    EXPECT_EQ(at(2025, 12, 31, 23, 59).ext(calendar).endOfYear(), at(2026, 1, 1));
}

TEST_P(CalendarInZone, CountsDaysInFebruaryAndWholeWeeksInAYear) {
    struct Case {
        Date date;
        int days, weeks;
    };
    const Case cases[] = {
        {at(2024, 2, 14), 29, 52}, {at(2025, 2, 1), 28, 52}, {at(2024, 12, 31, 23), 31, 52}};
    for (const Case& c : cases) {
        const auto e = c.date.ext(calendar);
        EXPECT_EQ(e.numberOfDaysInMonth(), c.days);
        EXPECT_EQ(e.numberOfWeeksInYear(), c.weeks);
        const auto days = e.daysOfMonth();
        ASSERT_EQ(int(days.size()), c.days);
        EXPECT_EQ(days.front(), e.startOfMonth());
        // The last day's end equals the month's end, so the list covers the month without a gap.
        EXPECT_EQ(days.back().ext(calendar).endOfDay(), e.endOfMonth());
    }
}

TEST_P(CalendarInZone, AWeekHasSevenDaysFromTheFirstWeekdaysMidnight) {
    // Weekday numbers run from 1 for Sunday to 7 for Saturday, so these start the weeks on Sunday,
    // Monday and Saturday.
    for (int first : {1, 2, 7}) {
        const Calendar weekly(tz, english, first);
        const auto days = at(2024, 3, 13, 18).ext(weekly).daysOfWeek();  // a Wednesday
        ASSERT_EQ(days.size(), 7u);
        EXPECT_EQ(weekly.component(Component::weekday, days.front()), first);
        // Each day starts where the one before it ends, which keeps the days contiguous even
        // across a daylight change.
        for (std::size_t i = 1; i < days.size(); ++i) EXPECT_EQ(days[i], days[i - 1].ext(weekly).endOfDay());
    }
}

TEST_P(CalendarInZone, DatesMatchingMinuteZeroFromHalfPastEightToEight) {
    // DateComponents with only the minute set matches the top of every hour.
    const auto dates =
        calendar.ext().dates({at(2024, 5, 20, 8, 30), at(2024, 5, 20, 20)}, DateComponents{.minute = 0});
    // The range start always comes first, whether it matches or not; the end, 20:00, is left out,
    // so hours 9 to 19 follow, making twelve dates in all.
    std::vector<Date> expected{at(2024, 5, 20, 8, 30)};
    for (int hour = 9; hour <= 19; ++hour) expected.push_back(at(2024, 5, 20, hour));
    EXPECT_EQ(dates, expected);
    const Date instant = at(2024, 5, 20, 8, 30);
    EXPECT_EQ(calendar.ext().dates({instant, instant}, DateComponents{.minute = 0}),
              std::vector<Date>{instant});
}

TEST_P(CalendarInZone, ComparesAtAGranularity) {
    const auto e = at(2024, 3, 10, 8).ext(calendar);
    // An empty component set compares nothing, so any two dates count as the same.
    EXPECT_TRUE(e.isSameInAll(at(1999, 1, 1), {}));
    EXPECT_TRUE(e.isSameDay(at(2024, 3, 10, 23, 59)));
    EXPECT_FALSE(e.isSameDay(at(2024, 3, 11)));
    EXPECT_TRUE(e.isSameInAll(at(2024, 3, 30), {Component::year, Component::month}));
    EXPECT_FALSE(e.isSameInAll(at(2024, 3, 30), {Component::year, Component::month, Component::day}));
    // The Sunday's week runs through the next Saturday, so late that Saturday is the same week,
    // and the Saturday before is not.
    EXPECT_TRUE(e.isSame(at(2024, 3, 16, 23), Component::weekOfYear));
    EXPECT_FALSE(e.isSame(at(2024, 3, 9, 23), Component::weekOfYear));
}

TEST_P(CalendarInZone, TodayTomorrowAndYesterdayFollowTheClock) {
    // The scoped clock stands in for the current time until it goes out of scope, so isToday,
    // isTomorrow and isYesterday read the set time.
    ScopedManualClock clock(at(2024, 7, 4, 12));
    EXPECT_TRUE(at(2024, 7, 4, 0).ext(calendar).isToday());
    EXPECT_TRUE(at(2024, 7, 5, 23, 59).ext(calendar).isTomorrow());
    EXPECT_TRUE(at(2024, 7, 3, 1).ext(calendar).isYesterday());
    EXPECT_FALSE(at(2024, 7, 5).ext(calendar).isToday());
    // Moving the clock to the next morning changes which day counts as today.
    clock->set(at(2024, 7, 5, 6));
    EXPECT_TRUE(at(2024, 7, 5).ext(calendar).isToday());
}

INSTANTIATE_TEST_SUITE_P(Zones, CalendarInZone, ::testing::Values("UTC", "America/New_York"),
                         [](const auto& info) {
                             // Names the instances from the parameter's first letter, because
                             // gtest test names may hold only letters, digits and underscores.
                             return std::string(info.param[0] == 'U' ? "Utc" : "NewYork");
                         });

// New York: clocks go from 02:00 EST to 03:00 EDT on 10 March 2024, and from 02:00 EDT back to
// 01:00 EST on 3 November 2024. Expectations are written in UTC.
class DaylightSaving : public ::testing::Test {
protected:
    Calendar ny{zone("America/New_York"), english};
};

TEST(LocalTimeResolver, DecidesGapsAndRepeatsOneWay) {
    using Gap = LocalTimeResolver::Gap;
    const LocalTimeResolver ny(zone("America/New_York"));
    // local and instant are one function: resolve reads the first as a New York wall clock, and
    // the expectations read the second as a UTC instant.
    const auto local = [](int y, int m, int d, int h, int mi) {
        return CivilTime{y, m, d, h, mi}.localSeconds();
    };
    const auto& instant = local;  // a UTC wall clock counts instants
    struct Case {
        std::int64_t local;
        Gap gap;
        std::int64_t expected;
    };
    const Case cases[] = {
        {local(2024, 3, 10, 2, 30), Gap::toGapEnd, instant(2024, 3, 10, 7, 0)},     // → 03:00 EDT
        {local(2024, 3, 10, 2, 30), Gap::shiftByGap, instant(2024, 3, 10, 7, 30)},  // → 03:30 EDT
        {local(2024, 3, 10, 2, 0), Gap::toGapEnd, instant(2024, 3, 10, 7, 0)},
        {local(2024, 3, 10, 3, 0), Gap::toGapEnd, instant(2024, 3, 10, 7, 0)},
        {local(2024, 11, 3, 1, 30), Gap::toGapEnd, instant(2024, 11, 3, 5, 30)},  // 01:30 EDT, the first
        {local(2024, 11, 3, 2, 0), Gap::toGapEnd, instant(2024, 11, 3, 7, 0)},    // 02:00 EST
        {local(2024, 7, 1, 12, 0), Gap::toGapEnd, instant(2024, 7, 1, 16, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(ny.resolve(c.local, c.gap), c.expected) << c.local;
    // UTC has no gaps, so a wall clock resolves to itself.
    EXPECT_EQ(LocalTimeResolver(QTimeZone::utc()).resolve(local(2024, 3, 10, 2, 30), Gap::toGapEnd),
              instant(2024, 3, 10, 2, 30));
}

TEST_F(DaylightSaving, TomorrowKeepsTheClockTimeSoADayIsNot24Hours) {
    // tomorrow keeps 12:00 local time, so across the spring change the step is 23 hours, from
    // 17:00 UTC to 16:00 UTC.
    EXPECT_EQ(utc(2024, 3, 9, 17).ext(ny).tomorrow(), utc(2024, 3, 10, 16));   // 12:00 → 12:00, 23 h
    EXPECT_EQ(utc(2024, 11, 2, 16).ext(ny).tomorrow(), utc(2024, 11, 3, 17));  // 12:00 → 12:00, 25 h
    // Midnight EST is 05:00 UTC and the next midnight, in EDT, is 04:00 UTC, 23 hours later.
    EXPECT_EQ(utc(2024, 3, 10, 5).ext(ny).endOfDay(), utc(2024, 3, 11, 4));    // a 23-hour day
}

TEST_F(DaylightSaving, ArithmeticMovesAGapTimeOnByTheGapAndTakesTheFirstOfARepeat) {
    struct Case {
        Date from;
        Component component;
        int amount;
        Date expected;
    };
    const Case cases[] = {
        {utc(2024, 3, 9, 7, 30), Component::day, 1, utc(2024, 3, 10, 7, 30)},     // 02:30 EST → 03:30 EDT
        {utc(2024, 2, 10, 7, 30), Component::month, 1, utc(2024, 3, 10, 7, 30)},  // the same by a month
        {utc(2024, 11, 2, 5, 30), Component::day, 1, utc(2024, 11, 3, 5, 30)},    // 01:30 EDT, not EST
        {utc(2024, 3, 10, 6, 30), Component::hour, 1, utc(2024, 3, 10, 7, 30)},   // hours are elapsed time
        {utc(2024, 1, 31, 17), Component::month, 1, utc(2024, 2, 29, 17)},        // to a shorter month's end
        {utc(2024, 2, 29, 17), Component::year, 1, utc(2025, 2, 28, 17)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from.ext(ny).adding(c.component, c.amount), c.expected)
            << c.from.timeIntervalSinceReferenceDate;
}

TEST_F(DaylightSaving, SearchesTakeTheGapsEndAndTheFirstOfARepeat) {
    const auto spring =
        ny.ext().dates({utc(2024, 3, 10, 5), utc(2024, 3, 10, 10)}, DateComponents{.minute = 30});
    // 00:00, 00:30, 01:30, 02:30 → 03:00, 03:30, 04:30, 05:30 (EDT), up to 06:00 EDT
    EXPECT_EQ(spring,
              (std::vector<Date>{utc(2024, 3, 10, 5), utc(2024, 3, 10, 5, 30), utc(2024, 3, 10, 6, 30),
                                 utc(2024, 3, 10, 7), utc(2024, 3, 10, 7, 30), utc(2024, 3, 10, 8, 30),
                                 utc(2024, 3, 10, 9, 30)}));
    // Across the repeated hour, minute 0 matches 01:00 only once, in EDT, and the EST repeat at
    // 06:00 UTC is skipped.
    const auto autumn =
        ny.ext().dates({utc(2024, 11, 3, 4), utc(2024, 11, 3, 8)}, DateComponents{.minute = 0});
    // 00:00 EDT, 01:00 EDT once, 02:00 EST
    EXPECT_EQ(autumn, (std::vector<Date>{utc(2024, 11, 3, 4), utc(2024, 11, 3, 5), utc(2024, 11, 3, 7)}));
}

TEST_F(DaylightSaving, SettingAFieldFindsTheNextMatchingDateForward) {
    const Date noon = utc(2024, 3, 9, 17);
    EXPECT_EQ(noon.ext(ny).setting(Component::hour, 2), utc(2024, 3, 10, 7));  // 02:00 is skipped: 03:00 EDT
    EXPECT_EQ(utc(2024, 11, 2, 16).ext(ny).setting(Component::hour, 1), utc(2024, 11, 3, 5));  // 01:00 EDT
}

TEST(CalendarSetting, KeepsAMatchingDateAndElseSearchesForwardWithLowerFieldsAtTheirStart) {
    const Calendar calendar(QTimeZone::utc(), english);
    struct Case {
        Component component;
        int value;
        Date expected;
    };
    const Date from = utc(2024, 3, 5, 14, 30, 15);  // a Tuesday
    const Case cases[] = {
        {Component::hour, 14, from},
        {Component::hour, 10, utc(2024, 3, 6, 10)},
        {Component::hour, 20, utc(2024, 3, 5, 20)},
        {Component::day, 1, utc(2024, 4, 1)},
        {Component::day, 31, utc(2024, 3, 31)},
        {Component::month, 2, utc(2025, 2, 1)},
        {Component::minute, 0, utc(2024, 3, 5, 15)},
        {Component::weekday, 3, from},
        {Component::weekday, 2, utc(2024, 3, 11)},
        {Component::weekday, 1, utc(2024, 3, 10)},
        {Component::year, 2026, utc(2026, 1, 1)},
        {Component::year, 2020, from},  // nothing forward: unchanged
        {Component::month, 13, from},
    };
    for (const Case& c : cases)
        EXPECT_EQ(from.ext(calendar).setting(c.component, c.value), c.expected)
            << int(c.component) << " " << c.value;
}

TEST(CalendarComponents, FollowTheCalendarsWeekRules) {
    const Calendar us(QTimeZone::utc(), english);
    // Monday-first weeks with at least four days in the first week; under this rule the first days
    // of January can belong to the previous year's last week, and late December to the next year's
    // week 1.
    const Calendar iso(QTimeZone::utc(), english, 2, 4);
    struct Case {
        const Calendar& calendar;
        Date date;
        Component component;
        int value;
    };
    const Case cases[] = {
        {us, utc(2024, 3, 10, 13, 45, 30), Component::year, 2024},
        {us, utc(2024, 3, 10, 13, 45, 30), Component::month, 3},
        {us, utc(2024, 3, 10, 13, 45, 30), Component::day, 10},
        {us, utc(2024, 3, 10, 13, 45, 30), Component::hour, 13},
        {us, utc(2024, 3, 10, 13, 45, 30), Component::minute, 45},
        {us, utc(2024, 3, 10, 13, 45, 30), Component::second, 30},
        {us, utc(2024, 3, 10), Component::weekday, 1},
        {us, utc(2024, 3, 10), Component::weekOfMonth, 3},
        {us, utc(2024, 3, 10), Component::weekdayOrdinal, 2},
        {us, utc(2021, 1, 1), Component::weekOfYear, 1},
        {us, utc(2021, 1, 1), Component::yearForWeekOfYear, 2021},
        {iso, utc(2021, 1, 1), Component::weekOfYear, 53},
        {iso, utc(2021, 1, 1), Component::yearForWeekOfYear, 2020},
        {iso, utc(2024, 12, 30), Component::weekOfYear, 1},
        {iso, utc(2024, 12, 30), Component::yearForWeekOfYear, 2025},
        {us, utc(1, 1, 1), Component::era, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.date.ext(c.calendar).component(c.component), c.value) << int(c.component);
}

TEST(CalendarWeekdays, NamesStartWithTheFirstWeekday) {
    const QStringList sundayFirst{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    EXPECT_EQ(Calendar(QTimeZone::utc(), english).ext().weekdaySymbolsFromFirstWeekday(), sundayFirst);
    EXPECT_EQ(Calendar(QTimeZone::utc(), english, 2).ext().weekdaySymbolsFromFirstWeekday(),
              (QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    const Calendar british =
        Calendar::gregorian(QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedKingdom));
    // The UK locale gives Monday-first weeks with a four-day minimum, while gregorian with the US
    // locale starts weeks on Sunday.
    EXPECT_EQ(british.firstWeekday(), 2);
    EXPECT_EQ(british.minimumDaysInFirstWeek(), 4);
    EXPECT_EQ(Calendar::gregorian(QTimeZone::utc(), english).firstWeekday(), 1);
}

TEST(CalendarBadDates, ANonFiniteDateNeverReachesTheArithmetic) {
    const Calendar calendar(QTimeZone::utc(), english);
    for (double seconds :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        const auto e = Date{seconds}.ext(calendar);
        const auto same = [&](Date d) {
            // NaN never equals itself, so for NaN the check is that the result is NaN too.
            return std::isnan(seconds) ? std::isnan(d.timeIntervalSinceReferenceDate) : d == Date{seconds};
        };
        // Arithmetic, setting and startOfDay hand the bad value back unchanged.
        EXPECT_TRUE(same(e.adding(Component::day, 1)));
        EXPECT_TRUE(same(e.setting(Component::hour, 3)));
        EXPECT_TRUE(same(e.startOfDay()));
        // endOfDay gives distantPast instead, and reads give 0 or an empty list.
        EXPECT_EQ(e.endOfDay(), Date::distantPast());
        EXPECT_EQ(e.component(Component::year), 0);
        EXPECT_EQ(e.numberOfDaysInMonth(), 0);
        EXPECT_TRUE(e.daysOfMonth().empty());
        EXPECT_FALSE(e.isSameDay(Date{}));
        // A search from a bad start returns just that start, the same rule as for a one-instant
        // range.
        EXPECT_EQ(calendar.ext().dates({Date{seconds}, Date{}}, DateComponents{.minute = 0}).size(), 1u);
    }
    // tomorrow also passes NaN through.
    EXPECT_TRUE(std::isnan(Date{std::nan("")}.ext(calendar).tomorrow().timeIntervalSinceReferenceDate));
}

}  // namespace
