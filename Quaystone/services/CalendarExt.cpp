#include "services/CalendarExt.h"

namespace quaystone {

Ext<Calendar> Calendar::ext() const {
    return Ext<Calendar>{*this};
}

QStringList Ext<Calendar>::weekdaySymbolsFromFirstWeekday() const {
    const QStringList names = host.shortWeekdaySymbols();
    const int first = host.firstWeekday() - 1;
    return names.mid(first) + names.mid(0, first);
}

std::vector<Date> Ext<Calendar>::dates(DateInterval in, const DateComponents& matching) const {
    std::vector<Date> result{in.start};
    Date after = in.start;
    // Each match lies strictly after the one before, so the search ends at the interval's end.
    while (const auto next = host.nextDate(after, matching)) {
        if (!(*next < in.end)) break;
        result.push_back(*next);
        after = *next;
    }
    return result;
}

}  // namespace quaystone
