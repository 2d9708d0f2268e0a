#pragma once

#include <QTimeZone>

#include <cstdint>

namespace quaystone {

// Maps wall-clock times of one time zone to instants (whole seconds since 1970), the one place where
// daylight-saving changes are decided. A repeated autumn time takes its first occurrence (the
// earlier offset). A time inside a spring-forward gap either moves to the gap's end (the next time
// that exists, for searches and day boundaries) or forward by the gap's length (arithmetic:
// 02:30 + 1 day → 03:30). QDateTime does neither: it gives an invalid time in a gap and the
// second occurrence of a repeated time.
class LocalTimeResolver {
public:
    enum class Gap { toGapEnd, shiftByGap };

    explicit LocalTimeResolver(QTimeZone timeZone);

    // Seconds east of UTC at the instant; an invalid zone counts as UTC.
    int offsetAt(std::int64_t utcSeconds) const;
    std::int64_t localSeconds(std::int64_t utcSeconds) const { return utcSeconds + offsetAt(utcSeconds); }
    std::int64_t resolve(std::int64_t localSeconds, Gap gap) const;

private:
    std::int64_t firstInstantWithOffsetOtherThan(int offset, std::int64_t low, std::int64_t high) const;

    QTimeZone timeZone_;
};

}  // namespace quaystone
