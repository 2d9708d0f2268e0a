/*
 * Converts text to a 64-bit integer one digit at a time. digitValue turns a character into its
 * value or refuses it, and parseIntSubstring reads the sign and then multiplies and adds with
 * checked arithmetic. parseInt only forwards to it.
 */
#include "services/IntegerParsing.h"

namespace quaystone {

namespace {

std::optional<int> digitValue(char16_t c, int radix) {
    // Starts at radix so that any character that is not a digit or a Latin letter fails the check
    // below. For example, radix 16 takes 'F' as 15, but 'g' gives 16 and is refused.
    int value = radix;
    if (c >= u'0' && c <= u'9')
        value = c - u'0';
    else if (c >= u'a' && c <= u'z')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'Z')
        value = c - u'A' + 10;
    if (value >= radix) return std::nullopt;
    return value;
}

}  // namespace

std::optional<qint64> parseIntSubstring(QStringView slice, int radix) {
    if (radix < 2 || radix > 36) return std::nullopt;
    qsizetype index = 0;
    bool negative = false;
    if (!slice.isEmpty() && (slice.front() == u'+' || slice.front() == u'-')) {
        negative = slice.front() == u'-';
        index = 1;
    }
    // An empty slice or a lone sign has no digits and gives no value.
    if (index == slice.size()) return std::nullopt;
    // Negatives accumulate downward so that the smallest integer, which has no positive twin, reads.
    qint64 value = 0;
    for (; index < slice.size(); ++index) {
        const std::optional<int> digit = digitValue(slice[index].unicode(), radix);
        if (!digit) return std::nullopt;
        // Each checked builtin stores the wrapped result and reports overflow, and the return
        // keeps that value from being used. For example, "9223372036854775808" fails at its last
        // add, while "-9223372036854775808" ends exactly at the lowest value.
        if (__builtin_mul_overflow(value, static_cast<qint64>(radix), &value)) return std::nullopt;
        const bool overflow = negative ? __builtin_sub_overflow(value, static_cast<qint64>(*digit), &value)
                                       : __builtin_add_overflow(value, static_cast<qint64>(*digit), &value);
        if (overflow) return std::nullopt;
    }
    return value;
}

std::optional<qint64> parseInt(QStringView text, int radix) {
    return parseIntSubstring(text, radix);
}

}  // namespace quaystone
