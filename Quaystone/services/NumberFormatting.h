#pragma once

#include <QString>

namespace quaystone {

// The number in single precision, with no fraction digits when whole and at most two otherwise
// (nearest, ties to even), "." as the separator and no grouping: 3 gives "3", 2.345 gives "2.35".
// Large values show single precision: 16777217 gives "16777216". NaN gives "NaN", infinities "+∞"/"-∞".
QString formattedDecimal(double value);

// The integer in the current locale's digits and minus sign, without grouping separators.
QString formattedInteger(qint64 value);

}  // namespace quaystone
