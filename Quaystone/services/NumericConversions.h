#pragma once

#include <QtGlobal>

// Conversions between the library's number types. Where a value does not fit the target, the result
// is defined here instead of undefined: NaN becomes 0 and everything else saturates at the target's
// ends (for floats: rounds to the largest float or to infinity, as IEEE rounding would).
namespace quaystone {

// The integer part (toward zero); NaN gives 0, values beyond the 64-bit range give its ends.
qint64 truncatedInt(double value);

// Rounds to the nearest double: 2^53 + 1 gives 2^53.
double integerAsDouble(qint64 value);
// The same as a Core Graphics length, which is a double here.
double integerAsCGFloat(qint64 value);
// Saturates at the 32-bit ends.
qint32 integerAsInt32(qint64 value);
qint64 int32AsInteger(qint32 value);
// Rounds to single precision; beyond its range the result is the largest float or infinity, NaN stays NaN.
float doubleAsFloat(double value);

}  // namespace quaystone
