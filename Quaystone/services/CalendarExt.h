#pragma once

#include "services/Calendar.h"

#include <QStringList>

#include <vector>

namespace quaystone {

// The library's own operations on a calendar.
template <>
struct Ext<Calendar> {
    Calendar host;

    // The short weekday names, starting with the calendar's first weekday.
    QStringList weekdaySymbolsFromFirstWeekday() const;
    // The interval's start, then every later date before its end whose fields match, in order.
    std::vector<Date> dates(DateInterval in, const DateComponents& matching) const;
};

}  // namespace quaystone
