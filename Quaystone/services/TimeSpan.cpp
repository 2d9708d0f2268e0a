#include "services/TimeSpan.h"

#include <cmath>
#include <limits>

namespace quaystone {
namespace {

// 2^63 is exactly a double while INT64_MAX is not, so values at or above it saturate; -2^63 itself
// is in range.
std::int64_t saturatedWholeSeconds(double seconds) {
    constexpr double twoTo63 = 9223372036854775808.0;
    if (std::isnan(seconds)) return 0;
    if (seconds >= twoTo63) return std::numeric_limits<std::int64_t>::max();
    if (seconds < -twoTo63) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(seconds);  // in range: truncates toward zero
}

}  // namespace

// % keeps the dividend's sign: 90061 gives 1, 1, 1, 1 and -3661 gives 0, -1, -1, -1.
TimeComponents TimeSpan::timeComponents(double seconds) {
    const std::int64_t s = saturatedWholeSeconds(seconds);
    return {s / 86400, (s % 86400) / 3600, (s % 3600) / 60, s % 60};
}

}  // namespace quaystone
