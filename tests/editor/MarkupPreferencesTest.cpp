/*
 * Tests MarkupPreferences::read against a preference store held by the TestPaths fixture. It feeds
 * each key values of every stored type and checks which are taken, clamped or ignored. Size
 * factors for redaction and highlight come back as optionals that are empty when the stored value
 * is rejected, while strike and underline fall back to 1.0. Opacity is clamped to 0..1, the blur
 * radius to 4..40, and the corner flags accept only booleans.
 */
#include "editor/MarkupPreferences.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <variant>

namespace {

using lumaveil::MarkupPreferences;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A stored preference: nothing, or a value of one of the store's types.
using Stored = std::variant<std::monostate, double, qint64, QString, bool>;

// Turns a stored value into readable text for SCOPED_TRACE, so a failing row names the value it
// came from.
std::string describe(const Stored& v) {
    return std::visit([](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) return "absent";
        else if constexpr (std::is_same_v<T, QString>) return "text \"" + x.toStdString() + "\"";
        else if constexpr (std::is_same_v<T, bool>) return x ? "bool true" : "bool false";
        else return std::to_string(x);
    }, v);
}

class MarkupPreferencesTest : public testsupport::TestPaths {
protected:
    // The monostate alternative writes nothing, so a key removed beforehand stays absent. Any
    // other alternative is set under its own type.
    void store(const char* key, const Stored& value) {
        std::visit([&](const auto& x) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) defaults->set(QString::fromLatin1(key), x);
        }, value);
    }
    MarkupPreferences read() { return MarkupPreferences::read(*defaults); }
};

TEST_F(MarkupPreferencesTest, NothingStoredGivesTheDefaults) {
    const MarkupPreferences p = read();
    EXPECT_FALSE(p.redactSize);
    EXPECT_FALSE(p.redactRoundedCorner);
    EXPECT_FALSE(p.highlightSize);
    EXPECT_DOUBLE_EQ(p.highlightOpacity, 0.3);
    EXPECT_FALSE(p.highlightRoundedCorner);
    EXPECT_DOUBLE_EQ(p.strikeSize, 1.0);
    EXPECT_DOUBLE_EQ(p.underlineSize, 1.0);
    EXPECT_EQ(p.blurRadius, 8);
}

// ---- size factors: every key, every value ----

struct SizeCase {
    Stored stored;
    std::optional<double> factor;  // nothing: counts as absent
};

// Accepted factors run from 0.5 up to 10, including the integer 2. Zero, negatives, non-finite
// values, anything above 10, text and booleans are all rejected.
const SizeCase sizeCases[] = {
    {0.5, 0.5}, {1.0, 1.0}, {1.5, 1.5}, {qint64(2), 2.0}, {10.0, 10.0},
    // Each of these once drew nothing (or everything) while the box counted as marked.
    {0.0, std::nullopt}, {-1.0, std::nullopt}, {nan, std::nullopt}, {inf, std::nullopt}, {-inf, std::nullopt},
    {10.5, std::nullopt}, {1e300, std::nullopt}, {qint64(0), std::nullopt}, {QStringLiteral("1.2"), std::nullopt},
    {true, std::nullopt}, {std::monostate{}, std::nullopt},
};

TEST_F(MarkupPreferencesTest, SizeFactorsOutOfRangeOrNotFiniteCountAsAbsent) {
    for (const SizeCase& c : sizeCases) {
        SCOPED_TRACE(describe(c.stored));
        for (const char* key : {"redactSize", "highlightSize", "strikeSize", "underlineSize"}) {
            // Each row first removes every key, so a value left by the previous row can't leak
            // into an absent case.
            defaults->remove(QString::fromLatin1(key));
            store(key, c.stored);
        }
        const MarkupPreferences p = read();
        EXPECT_EQ(p.redactSize, c.factor);
        EXPECT_EQ(p.highlightSize, c.factor);
        EXPECT_DOUBLE_EQ(p.strikeSize, c.factor.value_or(1.0));
        EXPECT_DOUBLE_EQ(p.underlineSize, c.factor.value_or(1.0));
    }
}

// ---- highlight opacity ----

struct OpacityCase {
    Stored stored;
    double opacity;
};

TEST_F(MarkupPreferencesTest, OpacityIsClampedAndNonFiniteCountsAsAbsent) {
    // Finite numbers are clamped, so -0.5 gives 0 and 2.5 or 1e300 give 1. Non-finite values, text
    // and booleans give the default 0.3.
    const OpacityCase cases[] = {
        {0.45, 0.45}, {1.0, 1.0}, {qint64(1), 1.0}, {0.0, 0.0}, {-0.5, 0.0}, {2.5, 1.0}, {1e300, 1.0},
        {nan, 0.3}, {inf, 0.3}, {-inf, 0.3}, {QStringLiteral("0.5"), 0.3}, {false, 0.3}, {std::monostate{}, 0.3},
    };
    for (const OpacityCase& c : cases) {
        SCOPED_TRACE(describe(c.stored));
        defaults->remove(QStringLiteral("highlightOpacity"));
        store("highlightOpacity", c.stored);
        EXPECT_DOUBLE_EQ(read().highlightOpacity, c.opacity);
    }
}

// ---- blur radius ----

struct RadiusCase {
    Stored stored;
    int radius;
};

TEST_F(MarkupPreferencesTest, BlurRadiusStaysWithinTheSettingsRange) {
    // Whole numbers, stored as integers or as 12.0, are accepted and clamped to 4..40. Zero,
    // negatives, fractions such as 12.5, non-finite values, text and booleans give the default 8.
    const RadiusCase cases[] = {
        {qint64(20), 20}, {qint64(4), 4}, {qint64(40), 40}, {12.0, 12},
        // Positive values are brought into 4..40; a huge one would otherwise allocate a huge kernel.
        {qint64(1), 4}, {qint64(41), 40}, {qint64(1'000'000'000), 40},
        // Nothing to blur with: the default.
        {qint64(0), 8}, {qint64(-8), 8}, {12.5, 8}, {nan, 8}, {inf, 8}, {QStringLiteral("20"), 8}, {true, 8},
        {std::monostate{}, 8},
    };
    for (const RadiusCase& c : cases) {
        SCOPED_TRACE(describe(c.stored));
        defaults->remove(QStringLiteral("blurRadius"));
        store("blurRadius", c.stored);
        EXPECT_EQ(read().blurRadius, c.radius);
    }
}

TEST_F(MarkupPreferencesTest, CornerFlagsOnlyFromBooleans) {
    // Text "true" and the integer 1 are not taken as true; only a stored bool sets a corner flag.
    const std::pair<Stored, bool> cases[] = {
        {true, true}, {false, false}, {QStringLiteral("true"), false}, {qint64(1), false}, {std::monostate{}, false},
    };
    for (const auto& [stored, rounded] : cases) {
        SCOPED_TRACE(describe(stored));
        defaults->remove(QStringLiteral("redactRoundedCorner"));
        defaults->remove(QStringLiteral("highlightRoundedCorner"));
        store("redactRoundedCorner", stored);
        store("highlightRoundedCorner", stored);
        EXPECT_EQ(read().redactRoundedCorner, rounded);
        EXPECT_EQ(read().highlightRoundedCorner, rounded);
    }
}

TEST_F(MarkupPreferencesTest, ReadsTheStoreAtEachCall) {
    // Two reads after two different stores see different values, so read takes its values from the
    // store on each call.
    defaults->set("strikeSize", 1.5);
    EXPECT_DOUBLE_EQ(read().strikeSize, 1.5);
    defaults->set("strikeSize", 0.5);
    EXPECT_DOUBLE_EQ(read().strikeSize, 0.5);
}

}  // namespace
