#pragma once

#include "services/Calendar.h"
#include "services/Date.h"

#include <vector>

namespace quaystone {

// One date and the calendar that answers for it. Interval ends are exclusive: `endOfDay` is the
// next day's first moment. Where the calendar has no answer (a date that is not finite or far out
// of range), boundaries give the distant past, and `tomorrow` too unless the date is not finite;
// `adding`, `setting` and `startOfDay` give the date unchanged, counts give 0, comparisons false.
struct Date::Ext {
    Date host;
    Calendar calendar;

    using Component = Calendar::Component;

    Date tomorrow() const;
    Date startOfDay() const;
    Date endOfDay() const;
    Date startOfWeek() const;
    Date endOfWeek() const;
    Date startOfMonth() const;
    Date endOfMonth() const;
    Date startOfYear() const;
    Date endOfYear() const;

    // Against the shared wall clock (`Clock::shared()`).
    bool isToday() const;
    bool isTomorrow() const;
    bool isYesterday() const;

    std::vector<Date> daysOfMonth() const;
    int numberOfDaysInMonth() const;
    std::vector<Date> daysOfWeek() const;
    int numberOfWeeksInYear() const;

    int component(Component component) const;
    Date adding(Component component, int value) const;
    Date setting(Component component, int value) const;

    bool isSameDay(Date other) const;
    bool isSame(Date other, Component granularity) const;
    bool isSameInAll(Date other, const std::vector<Component>& granularities) const;

private:
    Date boundary(Component unit, bool end) const;
    std::vector<Date> days(Date start, int count) const;
    int count(Component outer, Component counted) const;
};

}  // namespace quaystone
