#include "services/NumericConversions.h"

#include <cmath>
#include <limits>

namespace quaystone {

qint64 truncatedInt(double value) {
    if (std::isnan(value)) return 0;
    // -2^63 and 2^63 are exact doubles; INT64_MAX is not, so the upper test is on 2^63.
    if (value >= 9223372036854775808.0) return std::numeric_limits<qint64>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

double integerAsDouble(qint64 value) {
    return static_cast<double>(value);
}

double integerAsCGFloat(qint64 value) {
    return static_cast<double>(value);
}

qint32 integerAsInt32(qint64 value) {
    if (value > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
    if (value < std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(value);
}

qint64 int32AsInteger(qint32 value) {
    return value;
}

float doubleAsFloat(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    // Halfway between the largest float and the next power of two; from there on IEEE rounds to
    // infinity (the largest float's last bit is odd, so the tie goes up too).
    const double overflow = largest + std::ldexp(1.0, 103);
    if (std::isnan(value) || std::fabs(value) <= largest) return static_cast<float>(value);
    const float sign = value < 0 ? -1.0f : 1.0f;
    return std::fabs(value) >= overflow ? sign * std::numeric_limits<float>::infinity()
                                        : sign * std::numeric_limits<float>::max();
}

}  // namespace quaystone
