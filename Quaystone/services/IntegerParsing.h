#pragma once

#include <QStringView>

#include <optional>

namespace quaystone {

// Reads an optional "+" or "-" followed by one or more digits of the radix (letters a/A upward above
// radix 10), nothing else, not even spaces. Overflow is checked at every digit, so the smallest
// 64-bit integer reads but one past either end gives no value. A radix outside 2...36 gives no value.
// std::from_chars can't stand in: it refuses the "+".
std::optional<qint64> parseInt(QStringView text, int radix = 10);

// The same for a slice of a longer text; kept as its own name for the version readers.
std::optional<qint64> parseIntSubstring(QStringView slice, int radix = 10);

}  // namespace quaystone
