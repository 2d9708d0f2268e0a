#pragma once

#include "services/Date.h"

#include <QDateTime>

#include <ostream>

namespace quaystone {

// Dates in failure messages: the seconds and the UTC time they stand for.
inline void PrintTo(const Date& date, std::ostream* out) {
    *out << date.rawValue().toStdString();
    const double unix = date.timeIntervalSince1970();
    if (unix > -6e10 && unix < 6e10)
        *out << " ("
             << QDateTime::fromSecsSinceEpoch(qint64(unix), Qt::UTC).toString(Qt::ISODate).toStdString()
             << ")";
}

}  // namespace quaystone
