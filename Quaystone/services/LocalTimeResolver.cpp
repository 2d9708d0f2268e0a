#include "services/LocalTimeResolver.h"

#include <QDateTime>

#include <algorithm>

namespace quaystone {

LocalTimeResolver::LocalTimeResolver(QTimeZone timeZone) : timeZone_(std::move(timeZone)) {}

int LocalTimeResolver::offsetAt(std::int64_t utcSeconds) const {
    if (!timeZone_.isValid()) return 0;
    return timeZone_.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC));
}

std::int64_t LocalTimeResolver::resolve(std::int64_t local, Gap gap) const {
    constexpr std::int64_t day = 86400;
    // Offsets a day either side: a change near this wall time lies between them.
    const int before = offsetAt(local - day);
    const int after = offsetAt(local + day);
    std::int64_t best = 0;
    bool found = false;
    for (int offset : {before, after}) {
        const std::int64_t instant = local - offset;
        if (offsetAt(instant) != offset) continue;
        best = found ? std::min(best, instant) : instant;  // repeated: the first occurrence
        found = true;
    }
    if (found) return best;
    if (before == after) {
        // Changes on both sides of a two-day window: take what the zone says at the nearest guess.
        return local - offsetAt(local - before);
    }
    // In a gap: read with the offset before the change, the instant lies past the change.
    const std::int64_t shifted = local - before;
    if (gap == Gap::shiftByGap) return shifted;
    return firstInstantWithOffsetOtherThan(before, local - after, shifted);
}

// Binary search for the change itself; `low` still has `offset`, `high` no longer does.
std::int64_t LocalTimeResolver::firstInstantWithOffsetOtherThan(int offset, std::int64_t low,
                                                                std::int64_t high) const {
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        if (offsetAt(middle) == offset)
            low = middle;
        else
            high = middle;
    }
    return high;
}

}  // namespace quaystone
