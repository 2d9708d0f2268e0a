/*
 * Answers calendar questions for one date by handing each one to its Calendar. Each answer the
 * calendar cannot give is replaced by a fixed fallback. The private helpers `boundary`, `days` and
 * `count` hold the shared patterns: the edge of an interval, a run of day steps, and a difference
 * across an interval.
 */
#include "services/DateExt.h"

#include "services/Clock.h"

#include <algorithm>
#include <cmath>

namespace quaystone {

Date::Ext Date::ext(const Calendar& calendar) const {
    return Ext{*this, calendar};
}

Date Date::Ext::tomorrow() const {
    // A date that is not finite comes back as it is, before the calendar is asked.
    if (!std::isfinite(host.timeIntervalSinceReferenceDate)) return host;
    return calendar.dateByAdding(Component::day, 1, host).value_or(distantPast());
}

Date Date::Ext::startOfDay() const {
    return calendar.startOfDay(host).value_or(host);
}

// Gives the start or the exclusive end of the calendar's `unit` interval that holds the host date.
Date Date::Ext::boundary(Component unit, bool end) const {
    const auto interval = calendar.dateInterval(unit, host);
    if (!interval) return distantPast();
    return end ? interval->end : interval->start;
}

Date Date::Ext::endOfDay() const {
    return boundary(Component::day, true);
}
// Weeks are taken from the weekOfMonth interval.
Date Date::Ext::startOfWeek() const {
    return boundary(Component::weekOfMonth, false);
}
Date Date::Ext::endOfWeek() const {
    return boundary(Component::weekOfMonth, true);
}
Date Date::Ext::startOfMonth() const {
    return boundary(Component::month, false);
}
Date Date::Ext::endOfMonth() const {
    return boundary(Component::month, true);
}
Date Date::Ext::startOfYear() const {
    return boundary(Component::year, false);
}
Date Date::Ext::endOfYear() const {
    return boundary(Component::year, true);
}

bool Date::Ext::isToday() const {
    return calendar.isDateInToday(host, Clock::shared().now());
}
bool Date::Ext::isTomorrow() const {
    return calendar.isDateInTomorrow(host, Clock::shared().now());
}
bool Date::Ext::isYesterday() const {
    return calendar.isDateInYesterday(host, Clock::shared().now());
}

// Each date is `start` plus i days, not a chain of single steps, so one failed step leaves the
// others untouched. A count of 0 or less gives an empty list.
std::vector<Date> Date::Ext::days(Date start, int count) const {
    std::vector<Date> result;
    result.reserve(std::size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        result.push_back(calendar.dateByAdding(Component::day, i, start).value_or(distantPast()));
    return result;
}

// If the month has no interval, the start is the distant past and the count is 0, so the list is
// empty. A 30-day month gives 30 dates.
std::vector<Date> Date::Ext::daysOfMonth() const {
    return days(startOfMonth(), numberOfDaysInMonth());
}
std::vector<Date> Date::Ext::daysOfWeek() const {
    return days(startOfWeek(), 7);
}

// Counts `counted` units from the interval's start to its exclusive end. For example, a 31-day
// month gives 31 days.
int Date::Ext::count(Component outer, Component counted) const {
    const auto interval = calendar.dateInterval(outer, host);
    if (!interval) return 0;
    return calendar.difference(counted, interval->start, interval->end).value_or(0);
}

int Date::Ext::numberOfDaysInMonth() const {
    return count(Component::month, Component::day);
}
int Date::Ext::numberOfWeeksInYear() const {
    return count(Component::year, Component::weekOfYear);
}

int Date::Ext::component(Component component) const {
    return calendar.component(component, host).value_or(0);
}

Date Date::Ext::adding(Component component, int value) const {
    return calendar.dateByAdding(component, value, host).value_or(host);
}

Date Date::Ext::setting(Component component, int value) const {
    return calendar.dateBySetting(component, value, host).value_or(host);
}

bool Date::Ext::isSameDay(Date other) const {
    return calendar.isDate(host, other, Component::day);
}

bool Date::Ext::isSame(Date other, Component granularity) const {
    return calendar.isDate(host, other, granularity);
}

// An empty list of granularities gives true.
bool Date::Ext::isSameInAll(Date other, const std::vector<Component>& granularities) const {
    for (Component granularity : granularities)
        if (!isSame(other, granularity)) return false;
    return true;
}

}  // namespace quaystone
