#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace quaystone {

// A decimal number of up to 38 significant digits: mantissa × 10^exponent, the exponent from -128 to
// 127. Results are rounded to 38 digits, half away from zero, so decimal fractions add exactly
// (0.1 + 0.2 is 0.3). An operation outside the domain (division by zero, a result beyond the
// exponent range either way) gives no value instead of stopping the program. Values are kept in one
// canonical form (no trailing zeros in the mantissa where the exponent allows), so equal numbers have
// equal fields.
class Decimal {
public:
    __extension__ typedef unsigned __int128 Mantissa;  // GCC and Clang both have it

    static constexpr int maximumDigits = 38;
    static constexpr int minimumExponent = -128;
    static constexpr int maximumExponent = 127;

    constexpr Decimal() = default;
    Decimal(qint64 value);

    // mantissa × 10^exponent, negated when `negative`; rounded to 38 digits, nothing when out of range.
    static std::optional<Decimal> fromParts(Mantissa mantissa, int exponent, bool negative = false);
    // Plain or scientific decimal text: "-12.5", "0.001", "1e-3", "+7". Nothing for other text.
    static std::optional<Decimal> fromString(QStringView text);

    Mantissa mantissa() const { return mantissa_; }
    int exponent() const { return exponent_; }
    bool isNegative() const { return negative_; }
    bool isZero() const { return mantissa_ == 0; }

    // Plain notation without exponent: "0.3", "-1250", "0.0001".
    QString toString() const;
    double toDouble() const;

    friend bool operator==(const Decimal&, const Decimal&) = default;
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    Decimal(Mantissa mantissa, int exponent, bool negative)
        : mantissa_(mantissa), exponent_(exponent), negative_(negative) {}

    friend class DecimalArithmetic;

    Mantissa mantissa_ = 0;
    int exponent_ = 0;
    bool negative_ = false;
};

std::optional<Decimal> operator+(const Decimal& a, const Decimal& b);
std::optional<Decimal> operator-(const Decimal& a, const Decimal& b);
std::optional<Decimal> operator*(const Decimal& a, const Decimal& b);
// Nothing when `b` is zero.
std::optional<Decimal> operator/(const Decimal& a, const Decimal& b);

}  // namespace quaystone
