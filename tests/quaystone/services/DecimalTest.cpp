#include "services/Decimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using namespace quaystone;

Decimal d(const char* text) {
    const std::optional<Decimal> value = Decimal::fromString(QString::fromUtf8(text));
    if (!value) ADD_FAILURE() << "unreadable: " << text;
    return value.value_or(Decimal());
}

QString text(const std::optional<Decimal>& value) {
    return value ? value->toString() : QStringLiteral("none");
}

TEST(Decimal, ComputesInDecimalDigits) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* expected;  // "none": no value
    };
    const Case cases[] = {
        {"0.1", '+', "0.2", "0.3"},
        {"1", '-', "0.9", "0.1"},
        {"0.1", '-', "0.1", "0"},
        {"-5", '+', "3", "-2"},
        {"1.5", '*', "-2", "-3"},
        {"1", '/', "4", "0.25"},
        {"1", '/', "3", "0.33333333333333333333333333333333333333"},
        {"2", '/', "3", "0.66666666666666666666666666666666666667"},
        {"-2", '/', "3", "-0.66666666666666666666666666666666666667"},
        {"1", '/', "0", "none"},
        {"0", '/', "0", "none"},
        {"0", '/', "7", "0"},
        // 38 nines plus one rounds to 39 digits and back to 38.
        {"99999999999999999999999999999999999999", '+', "1", "100000000000000000000000000000000000000"},
        // Half away from zero when a digit must go: ...5 at the 39th digit rounds up in magnitude.
        {"10000000000000000000000000000000000000", '+', "0.5", "10000000000000000000000000000000000001"},
        {"-10000000000000000000000000000000000000", '-', "0.5", "-10000000000000000000000000000000000001"},
        {"10000000000000000000000000000000000000", '+', "0.4", "10000000000000000000000000000000000000"},
        // A far smaller operand is lost in rounding, from above and from below.
        {"1", '+', "1e-100", "1"},
        {"1", '-', "1e-100", "1"},
        {"1e127", '*', "1e38", "none"},
        {"1e-128", '*', "1e-10", "none"},
        {"123456789.123456789", '*', "1000", "123456789123.456789"},
    };
    for (const Case& c : cases) {
        const Decimal a = d(c.a), b = d(c.b);
        std::optional<Decimal> result;
        switch (c.op) {
            case '+':
                result = a + b;
                break;
            case '-':
                result = a - b;
                break;
            case '*':
                result = a * b;
                break;
            case '/':
                result = a / b;
                break;
        }
        EXPECT_EQ(text(result), QString::fromUtf8(c.expected)) << c.a << ' ' << c.op << ' ' << c.b;
    }
    EXPECT_EQ(d("0.1") + d("0.2"), d("0.3"));
    // Past the exponent range a value still fits while the mantissa has spare digits.
    EXPECT_EQ(text(d("1e127") * d("10")), QStringLiteral("1") + QString(128, u'0'));
}

TEST(Decimal, ReadsAndWritesText) {
    struct Case {
        const char* input;
        std::string output;  // "none": unreadable
    };
    const Case cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"007.50", "7.5"},
        {"+12", "12"},
        {"1e3", "1000"},
        {"1.5E-3", "0.0015"},
        {".5", "0.5"},
        {"5.", "5"},
        {"", "none"},
        {"-", "none"},
        {"1e", "none"},
        {"1.2.3", "none"},
        {" 1", "none"},
        {"1 ", "none"},
        {"abc", "none"},
        {"0.000000000000000000000000000000000000000000001",
         "0.000000000000000000000000000000000000000000001"},
        // The 39th digit rounds half away from zero.
        {"1.23456789012345678901234567890123456785", "1.2345678901234567890123456789012345679"},
        {"1e200", "none"},
        // Below the smallest exponent digits go, rounded; a value that rounds to nothing is no value.
        {"12345e-130", "0." + std::string(125, '0') + "123"},
        {"6e-129", "0." + std::string(127, '0') + "1"},
        {"4e-129", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(Decimal::fromString(QString::fromUtf8(c.input))), QString::fromUtf8(c.output))
            << c.input;
    EXPECT_EQ(Decimal(std::numeric_limits<qint64>::min()).toString(), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(Decimal(qint64(1200)), d("1.2e3"));
    EXPECT_DOUBLE_EQ(d("-2.25").toDouble(), -2.25);
}

TEST(Decimal, OrdersByValue) {
    EXPECT_LT(d("-2"), d("-1.5"));
    EXPECT_LT(d("-0.1"), d("0"));
    EXPECT_LT(d("0"), d("1e-100"));
    EXPECT_LT(d("9.99"), d("10"));
    EXPECT_GT(d("-9.99"), d("-10"));
    EXPECT_EQ(d("1.10") <=> d("1.1"), std::strong_ordering::equal);
    EXPECT_GT(d("1e127"), d("99999999999999999999999999999999999999"));
}

}  // namespace
