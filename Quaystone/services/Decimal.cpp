#include "services/Decimal.h"

#include <algorithm>
#include <cmath>

namespace quaystone {

namespace {

using u128 = Decimal::Mantissa;
using u64 = unsigned long long;

constexpr u128 pow10(int n) {
    u128 value = 1;
    for (int i = 0; i < n; ++i) value *= 10;
    return value;
}

constexpr u128 tenTo37 = pow10(37);
constexpr u128 tenTo38 = pow10(38);

// An unsigned 256-bit integer, wide enough for the product of two mantissas or a mantissa scaled by
// 10^39, which is all the operators need before rounding back to 38 digits.
struct U256 {
    u128 high = 0;
    u128 low = 0;

    friend auto operator<=>(const U256&, const U256&) = default;

    bool isZero() const { return high == 0 && low == 0; }
};

U256 wideAdd(U256 a, U256 b) {
    U256 sum{a.high + b.high, a.low + b.low};
    if (sum.low < a.low) ++sum.high;
    return sum;
}

U256 wideSubtract(U256 a, U256 b) {  // a >= b
    U256 difference{a.high - b.high, a.low - b.low};
    if (a.low < b.low) --difference.high;
    return difference;
}

U256 wideMultiply(u128 a, u128 b) {
    const u128 mask = ~u64{0};
    const u128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
    const u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u128 middle = (p00 >> 64) + (p01 & mask) + (p10 & mask);
    return U256{p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64), (middle << 64) | (p00 & mask)};
}

U256 multiplySmall(U256 a, u64 factor) {
    const U256 low = wideMultiply(a.low, factor);
    return U256{low.high + a.high * factor, low.low};
}

// Divides by a small divisor in place and gives the remainder.
u64 divideSmall(U256& a, u64 divisor) {
    const u128 mask = ~u64{0};
    u128 remainder = 0;
    u128 parts[4] = {a.high >> 64, a.high & mask, a.low >> 64, a.low & mask};
    for (u128& part : parts) {
        const u128 current = (remainder << 64) | part;
        part = current / divisor;
        remainder = current % divisor;
    }
    a = U256{(parts[0] << 64) | parts[1], (parts[2] << 64) | parts[3]};
    return static_cast<u64>(remainder);
}

// Long division by a 128-bit divisor, one bit at a time; the remainder stays below 2^129.
U256 wideDivide(U256 a, u128 divisor) {
    U256 quotient;
    U256 remainder;
    const U256 wideDivisor{0, divisor};
    for (int bit = 255; bit >= 0; --bit) {
        remainder = U256{(remainder.high << 1) | (remainder.low >> 127), remainder.low << 1};
        const u128 word = bit >= 128 ? a.high : a.low;
        remainder.low |= (word >> (bit % 128)) & 1;
        if (remainder >= wideDivisor) {
            remainder = wideSubtract(remainder, wideDivisor);
            (bit >= 128 ? quotient.high : quotient.low) |= u128{1} << (bit % 128);
        }
    }
    return quotient;
}

U256 scaledByPowerOfTen(u128 value, int power) {
    U256 result{0, value};
    for (int i = 0; i < power; ++i) result = multiplySmall(result, 10);
    return result;
}

int digitCount(u128 value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

// Rounds exact intermediate results back into a Decimal.
class DecimalArithmetic {
public:
    static std::optional<Decimal> round(U256 value, int exponent, bool negative) {
        if (value.isZero()) return Decimal();
        // Drop digits until 38 remain and the exponent is in range. The last digit dropped is the
        // most significant one, and alone decides half away from zero: it is 5 or more exactly when
        // the dropped part is at least half a unit.
        bool dropped = false;
        u64 lastDropped = 0;
        const U256 limit{0, tenTo38};
        while ((value >= limit || exponent < Decimal::minimumExponent) && !value.isZero()) {
            lastDropped = divideSmall(value, 10);
            dropped = true;
            ++exponent;
        }
        u128 mantissa = value.low;
        if (dropped && lastDropped >= 5 && ++mantissa == tenTo38) {
            mantissa = tenTo37;
            ++exponent;
        }
        if (mantissa == 0) return std::nullopt;  // underflow: every digit lay below the range
        return canonical(mantissa, exponent, negative);
    }

    static std::optional<Decimal> canonical(u128 mantissa, int exponent, bool negative) {
        if (mantissa == 0) return Decimal();
        while (mantissa % 10 == 0 && exponent < Decimal::maximumExponent) {
            mantissa /= 10;
            ++exponent;
        }
        // An exponent above the range may still fit by spending spare digits.
        while (exponent > Decimal::maximumExponent && mantissa < tenTo37) {
            mantissa *= 10;
            --exponent;
        }
        if (exponent > Decimal::maximumExponent || exponent < Decimal::minimumExponent) return std::nullopt;
        return Decimal(mantissa, exponent, negative);
    }

    static std::optional<Decimal> add(const Decimal& a, const Decimal& b) {
        if (a.isZero()) return b;
        if (b.isZero()) return a;
        Decimal high = a.exponent_ >= b.exponent_ ? a : b;
        Decimal low = a.exponent_ >= b.exponent_ ? b : a;
        // Spend the larger-exponent operand's spare digits first; then a gap over 39 digits means the
        // other operand lies below a hundredth of the last kept digit, and a one in its place rounds
        // the same way.
        while (high.mantissa_ < tenTo37 && high.exponent_ > low.exponent_) {
            high.mantissa_ *= 10;
            --high.exponent_;
        }
        if (high.exponent_ - low.exponent_ > 39) low = Decimal(1, high.exponent_ - 39, low.negative_);
        const U256 highScaled = scaledByPowerOfTen(high.mantissa_, high.exponent_ - low.exponent_);
        const U256 lowScaled{0, low.mantissa_};
        if (high.negative_ == low.negative_)
            return round(wideAdd(highScaled, lowScaled), low.exponent_, high.negative_);
        if (highScaled == lowScaled) return Decimal();
        const bool highIsLarger = highScaled > lowScaled;
        const U256 difference =
            highIsLarger ? wideSubtract(highScaled, lowScaled) : wideSubtract(lowScaled, highScaled);
        return round(difference, low.exponent_, highIsLarger ? high.negative_ : low.negative_);
    }

    static std::optional<Decimal> multiply(const Decimal& a, const Decimal& b) {
        if (a.isZero() || b.isZero()) return Decimal();
        return round(wideMultiply(a.mantissa_, b.mantissa_), a.exponent_ + b.exponent_,
                     a.negative_ != b.negative_);
    }

    static std::optional<Decimal> divide(const Decimal& a, const Decimal& b) {
        if (b.isZero()) return std::nullopt;
        if (a.isZero()) return Decimal();
        // Scale the dividend so the quotient has at least 39 digits: one more than kept, for rounding.
        const int scale = Decimal::maximumDigits + digitCount(b.mantissa_) - digitCount(a.mantissa_) + 1;
        // The remainder is below one unit of the quotient's last digit, which is dropped in rounding,
        // so it can't change the rounding direction.
        const U256 quotient = wideDivide(scaledByPowerOfTen(a.mantissa_, scale), b.mantissa_);
        return round(quotient, a.exponent_ - b.exponent_ - scale, a.negative_ != b.negative_);
    }

    static Decimal negated(const Decimal& value) {
        return value.isZero() ? value : Decimal(value.mantissa_, value.exponent_, !value.negative_);
    }

    static std::strong_ordering compareMagnitude(const Decimal& a, const Decimal& b) {
        const int adjustedA = digitCount(a.mantissa_) + a.exponent_;
        const int adjustedB = digitCount(b.mantissa_) + b.exponent_;
        if (adjustedA != adjustedB) return adjustedA <=> adjustedB;
        // Same leading position: align to the smaller exponent; neither grows past 38 digits.
        const int common = std::min(a.exponent_, b.exponent_);
        return a.mantissa_ * pow10(a.exponent_ - common) <=> b.mantissa_ * pow10(b.exponent_ - common);
    }
};

Decimal::Decimal(qint64 value) {
    const bool negative = value < 0;
    // The magnitude of INT64_MIN has no qint64; take it in unsigned arithmetic.
    const u128 magnitude = negative ? u128(-(value + 1)) + 1 : u128(value);
    *this = *DecimalArithmetic::canonical(magnitude, 0, negative);
}

std::optional<Decimal> Decimal::fromParts(Mantissa mantissa, int exponent, bool negative) {
    if (exponent > 100000 || exponent < -100000)
        return mantissa == 0 ? std::optional(Decimal()) : std::nullopt;
    return DecimalArithmetic::round(U256{0, mantissa}, exponent, negative);
}

std::optional<Decimal> Decimal::fromString(QStringView text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    u128 mantissa = 0;
    int digitsKept = 0;
    int exponent = 0;
    int firstDropped = -1;
    bool anyDigit = false;
    bool afterPoint = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (c < u'0' || c > u'9') break;
        anyDigit = true;
        const int digit = c - u'0';
        if (digitsKept < maximumDigits && (digitsKept > 0 || digit != 0)) {
            mantissa = mantissa * 10 + static_cast<u128>(digit);
            ++digitsKept;
            if (afterPoint) --exponent;
        } else if (digitsKept == 0) {
            if (afterPoint) --exponent;  // a leading zero after the point
        } else {
            if (firstDropped < 0) firstDropped = digit;
            if (!afterPoint) ++exponent;
        }
    }
    if (!anyDigit) return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) exponentNegative = text[i++] == u'-';
        if (i == text.size()) return std::nullopt;
        int written = 0;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            written = std::min(written * 10 + (text[i].unicode() - u'0'), 100000);
        exponent += exponentNegative ? -written : written;
    }
    if (i != text.size()) return std::nullopt;
    if (firstDropped >= 5) ++mantissa;  // half away from zero; 10^38 is rounded again below
    return fromParts(mantissa, exponent, negative);
}

QString Decimal::toString() const {
    if (isZero()) return QStringLiteral("0");
    QString digits;
    for (u128 rest = mantissa_; rest > 0; rest /= 10)
        digits.prepend(QChar(u'0' + static_cast<int>(rest % 10)));
    if (exponent_ >= 0) {
        digits += QString(exponent_, u'0');
    } else if (digits.size() > -exponent_) {
        digits.insert(digits.size() + exponent_, u'.');
    } else {
        digits = QStringLiteral("0.") + QString(-exponent_ - digits.size(), u'0') + digits;
    }
    return negative_ ? u'-' + digits : digits;
}

double Decimal::toDouble() const {
    return toString().toDouble();
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    // Zero is never negative, so the signs and then zero settle every case but two non-zero magnitudes.
    if (a.isNegative() != b.isNegative()) return b.isNegative() <=> a.isNegative();
    if (a.isZero() || b.isZero()) return b.isZero() <=> a.isZero();
    const std::strong_ordering magnitude = DecimalArithmetic::compareMagnitude(a, b);
    return a.isNegative() ? 0 <=> magnitude : magnitude;
}

std::optional<Decimal> operator+(const Decimal& a, const Decimal& b) {
    return DecimalArithmetic::add(a, b);
}

std::optional<Decimal> operator-(const Decimal& a, const Decimal& b) {
    return DecimalArithmetic::add(a, DecimalArithmetic::negated(b));
}

std::optional<Decimal> operator*(const Decimal& a, const Decimal& b) {
    return DecimalArithmetic::multiply(a, b);
}

std::optional<Decimal> operator/(const Decimal& a, const Decimal& b) {
    return DecimalArithmetic::divide(a, b);
}

}  // namespace quaystone
