/*
 * Table tests for the small value helpers: colour lightness, number formatting, saturating
 * conversions, geometry and hashing, spacing metrics, bounds-checked element access, comparison
 * helpers, the settable device idiom, edge insets, a run-once gate, and helpers that hand values
 * to blocks. Tests that change shared state, the default QLocale and Device's idiom, read it first
 * and put it back at the end.
 */
#include "services/BlockFunctions.h"
#include "services/ColorLightness.h"
#include "services/Comparisons.h"
#include "services/Device.h"
#include "services/EdgeInsets.h"
#include "services/Geometry.h"
#include "services/Metrics.h"
#include "services/NumberFormatting.h"
#include "services/NumericConversions.h"
#include "services/Once.h"
#include "services/SafeElement.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_set>

namespace {

using namespace quaystone;

// Shared by the tables below, where NaN and the infinities probe each helper's edge rules.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The brightness must be strictly above the threshold. A threshold of 1 makes even white not
// light, a negative threshold makes black light, and an invalid QColor is not light even against
// -1.
TEST(IsLight, ComparesTheBrightnessStrictlyWithTheThreshold) {
    struct Case {
        QColor color;
        float threshold;
        bool light;
    };
    const Case cases[] = {
        {Qt::white, 0.99f, true},
        {Qt::white, 0.0f, true},
        {Qt::white, 1.0f, false},
        {Qt::black, 0.0f, false},
        {Qt::black, -0.1f, true},
        {QColor(128, 128, 128), float(128 / 255.0), false},  // exactly equal is not light
        {QColor(128, 128, 128), 0.5f, true},
        {QColor(Qt::green), 0.5f, true},                   // 0.587
        {QColor(Qt::blue), 0.2f, false},                   // 0.114
        {QColor::fromHsvF(0.0f, 0.0f, 1.0f), 0.9f, true},  // converted to RGB first
        {QColor(), -1.0f, false},                          // no RGB form
    };
    for (const Case& c : cases)
        EXPECT_EQ(isLight(c.color, c.threshold), c.light) << c.color.name().toStdString();
}

// The value is narrowed to float first, so 16777217 becomes 16777216. Rounding to two digits is
// then done on that float, so 2.345 shows 2.35, the exact half 0.125 shows 0.12, and trailing
// zeros go (2.5, 3). Values beyond float range, such as 1e300, show as +∞.
TEST(FormattedDecimal, ShowsAtMostTwoFractionDigitsOfTheSinglePrecisionValue) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {3, "3"},     {2.345, "2.35"},       {2.5, "2.5"},           {-1.25, "-1.25"},
        {0.004, "0"}, {1e6, "1000000"},      {16777217, "16777216"}, {0.125, "0.12"},
        {nan, "NaN"}, {infinity, "+\u221E"}, {1e300, "+\u221E"},     {-infinity, "-\u221E"},
    };
    for (const Case& c : cases) EXPECT_EQ(formattedDecimal(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(FormattedInteger, UsesTheLocaleWithoutGrouping) {
    // Saved so the shared default locale can be restored at the end.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Grouping separators stay off whatever the locale, so US English and German both give
    // 1234567; the qint64 minimum prints in full.
    EXPECT_EQ(formattedInteger(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(formattedInteger(-42), QStringLiteral("-42"));
    EXPECT_EQ(formattedInteger(std::numeric_limits<qint64>::min()), QStringLiteral("-9223372036854775808"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(formattedInteger(1234567), QStringLiteral("1234567"));
    QLocale::setDefault(previous);
}

// truncatedInt rounds toward zero, maps NaN and -0.0 to 0, and clamps to the qint64 range.
// 9223372036854775808.0 is 2^63, one past the maximum, so it saturates. The literal
// 9007199254740993.0 has no exact double and is already 2^53 before the call.
TEST(NumericConversions, TruncateAndSaturateWithoutUndefinedBehaviour) {
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    struct Case {
        double value;
        qint64 expected;
    };
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.0, 0},
        {nan, 0},
        {infinity, max},
        {-infinity, min},
        {9.3e18, max},
        {9223372036854775808.0, max},
        {-9223372036854775808.0, min},
        {-1e19, min},
        {9007199254740993.0, 9007199254740992},
    };
    for (const Case& c : cases) EXPECT_EQ(truncatedInt(c.value), c.expected) << c.value;

    struct Int32Case {
        qint64 value;
        qint32 expected;
    };
    // integerAsInt32 clamps to the qint32 range: 2147483648 becomes the maximum and -2147483649
    // the minimum.
    const Int32Case int32Cases[] = {
        {5, 5},
        {-5, -5},
        {2147483647, 2147483647},
        {2147483648LL, 2147483647},
        {-2147483648LL, -2147483647 - 1},
        {-2147483649LL, -2147483647 - 1},
        {max, 2147483647},
        {min, -2147483647 - 1},
    };
    for (const Int32Case& c : int32Cases) EXPECT_EQ(integerAsInt32(c.value), c.expected) << c.value;

    // 2^53 + 1 has no exact double and comes back as 2^53.
    EXPECT_EQ(integerAsDouble((qint64(1) << 53) + 1), 9007199254740992.0);
    EXPECT_EQ(integerAsCGFloat(-3), -3.0);
    EXPECT_EQ(int32AsInteger(-7), qint64(-7));
    EXPECT_EQ(doubleAsFloat(0.1), 0.1f);
    // Less than half a float step above float's maximum rounds to the maximum. 3.5e38 and -1e39
    // overflow to the infinities, and NaN stays NaN.
    EXPECT_EQ(doubleAsFloat(double(std::numeric_limits<float>::max()) + 5e30),
              std::numeric_limits<float>::max());
    EXPECT_EQ(doubleAsFloat(3.5e38), std::numeric_limits<float>::infinity());
    EXPECT_EQ(doubleAsFloat(-1e39), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(doubleAsFloat(nan)));
}

TEST(Geometry, ScalesCentresAndHashes) {
    EXPECT_EQ(QPointF(1, 2) + QPointF(3, -4), QPointF(4, -2));
    EXPECT_EQ(center(QRectF(10, 20, 30, 40)), QPointF(25, 40));
    EXPECT_EQ(scaled(QRectF(1, 2, 3, 4), 2), QRectF(2, 4, 6, 8));
    EXPECT_EQ(scaled(QSizeF(3, 4), 0.5), QSizeF(1.5, 2));
    EXPECT_EQ(squareSize(7), QSizeF(7, 7));
    EXPECT_EQ(hashValue(QPointF(0.0, -0.0)), hashValue(QPointF(-0.0, 0.0)));
    EXPECT_NE(hashValue(QPointF(1, 2)), hashValue(QPointF(2, 1)));
    const std::unordered_set<QSizeF, SizeHash> sizes{QSizeF(1, 2), QSizeF(1, 2), QSizeF(-0.0, 0)};
    EXPECT_EQ(sizes.size(), 2u);
}

TEST(Metrics, SpacingSteps) {
    const double steps[] = {Metrics::Spacing::extraSmall, Metrics::Spacing::small, Metrics::Spacing::medium,
                            Metrics::Spacing::large, Metrics::Spacing::extraLarge};
    const double expected[] = {4, 8, 16, 32, 48};
    // Pins the five spacing steps, from extra small to extra large.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(steps[i], expected[i]);
}

// Indexes outside 0 to size-1, negatives included, read as nullopt and ignore writes, and writing
// nullopt at a valid index leaves the element as it is. modifySafeElement passes the element as an
// optional and stores the change, while a change made out of range reaches no element.
TEST(SafeElement, ReadsAndWritesOnlyValidIndexes) {
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(safeElement(list, 2), 3);
    EXPECT_EQ(safeElement(list, 3), std::nullopt);
    EXPECT_EQ(safeElement(list, -1), std::nullopt);
    EXPECT_EQ(safeElement(QList<int>{}, 0), std::nullopt);
    setSafeElement(list, 1, std::nullopt);
    setSafeElement(list, 3, 9);
    setSafeElement(list, -1, 9);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    setSafeElement(list, 0, 7);
    modifySafeElement(list, 2, [](std::optional<int>& element) { *element += 10; });
    modifySafeElement(list, 5, [](std::optional<int>& element) { element = 1; });
    EXPECT_EQ(list, (std::vector<int>{7, 2, 13}));
}

// clamp with NaN gives the lower bound. Ties between -0.0 and +0.0 show which side each helper
// returns: larger and atLeast give the first argument, smaller and atMost the second.
TEST(Comparisons, FollowTheirExactComparisons) {
    EXPECT_EQ(clamp(5, ClosedRange<int>{0, 3}), 3);
    EXPECT_EQ(clamp(-1, ClosedRange<int>{0, 3}), 0);
    EXPECT_EQ(clamp(2, ClosedRange<int>{0, 3}), 2);
    EXPECT_EQ(clamped(2.5, ClosedRange<double>{0, 1}), 1.0);
    EXPECT_EQ(clamp(nan, ClosedRange<double>{-1, 1}), -1.0);
    EXPECT_TRUE(std::signbit(larger(-0.0, +0.0)));
    EXPECT_FALSE(std::signbit(smaller(-0.0, +0.0)));
    EXPECT_EQ(larger(1, 2), 2);
    EXPECT_EQ(smaller(1, 2), 1);
    EXPECT_EQ(larger(nan, 1.0), 1.0);  // NaN >= 1 is false: the second comes back
    EXPECT_EQ(atLeast(5, 7), 7);
    EXPECT_EQ(atMost(5, 7), 5);
    EXPECT_TRUE(std::signbit(atLeast(-0.0, 0.0)));
    EXPECT_FALSE(std::signbit(atMost(-0.0, 0.0)));
}

// Device reads the idiom set by setIdiom on each call: isTablet and hasLargeScreen follow isPad,
// and unspecified is neither phone nor pad. The idiom is static, so the previous one is put back.
TEST(Device, ReadsTheSettableIdiomOnEveryCall) {
    const UserInterfaceIdiom previous = Device::idiom();
    struct Case {
        UserInterfaceIdiom idiom;
        bool phone, pad;
    };
    const Case cases[] = {{UserInterfaceIdiom::phone, true, false},
                          {UserInterfaceIdiom::pad, false, true},
                          {UserInterfaceIdiom::unspecified, false, false}};
    for (const Case& c : cases) {
        Device::setIdiom(c.idiom);
        EXPECT_EQ(Device::isPhone(), c.phone);
        EXPECT_EQ(Device::isPad(), c.pad);
        EXPECT_EQ(Device::isTablet(), c.pad);
        EXPECT_EQ(Device::hasLargeScreen(), c.pad);
    }
    Device::setIdiom(previous);
}

TEST(EdgeInsets, ShorthandsAndDirection) {
    EXPECT_EQ(EdgeInsets::zero(), (EdgeInsets{0, 0, 0, 0}));
    EXPECT_EQ(EdgeInsets::all(3), (EdgeInsets{3, 3, 3, 3}));
    EXPECT_EQ(EdgeInsets::verticalHorizontal(1, 2), (EdgeInsets{1, 2, 1, 2}));
    const EdgeInsets insets{1, 2, 3, 4};
    // The second and fourth fields become left and right margins, swapped for right-to-left, while
    // the first and third become top and bottom.
    EXPECT_EQ(insets.toMargins(Qt::LeftToRight), QMarginsF(2, 1, 4, 3));
    EXPECT_EQ(insets.toMargins(Qt::RightToLeft), QMarginsF(4, 1, 2, 3));
}

// A block that throws does not count as run, so the gate stays open and the next runOnce runs its
// block.
TEST(Once, RunsTheBlockOnceAndOnlyAfterItReturns) {
    Once gate;
    int runs = 0;
    for (int i = 0; i < 3; ++i) gate.runOnce([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    Once throwing;
    EXPECT_THROW(throwing.runOnce([] { throw std::runtime_error("no"); }), std::runtime_error);
    EXPECT_FALSE(throwing.already());
    throwing.runOnce([&] { ++runs; });
    EXPECT_EQ(runs, 2);
}

// ifBoth calls its block only when both optionals hold values. applying hands the value to the
// block and returns it, and modified changes a copy while leaving the original untouched.
TEST(BlockFunctions, HandValuesToBlocks) {
    int calls = 0;
    ifBoth(std::optional<int>(1), std::optional<QString>("a"), [&](int, const QString&) { ++calls; });
    ifBoth(std::optional<int>(), std::optional<QString>("a"), [&](int, const QString&) { ++calls; });
    ifBoth(std::optional<int>(1), std::optional<QString>(), [&](int, const QString&) { ++calls; });
    EXPECT_EQ(calls, 1);
    int seen = 0;
    EXPECT_EQ(applying(5, [&](int value) { seen = value; }), 5);
    EXPECT_EQ(seen, 5);
    struct Record {
        int a = 1;
        QString b = "x";
    };
    const Record original;
    const Record changed = modified(original, [](Record& record) { record.a = 2; });
    EXPECT_EQ(changed.a, 2);
    EXPECT_EQ(original.a, 1);
}

}  // namespace
