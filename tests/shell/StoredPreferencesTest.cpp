/*
 * Tests how stored preferences are read into the editor state. Hex colour text is parsed into an
 * opaque colour, and colours are written as six upper-case hex digits that read back unchanged. A
 * comma-separated language list becomes detect languages. The language tests write to the per-test
 * defaults from TestPaths, then load a fresh StateManager from them with loadInto.
 */
#include "editor/StateManager.h"
#include "shell/StoredPreferences.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;

struct HexCase {
    const char* name;
    QString text;
    int r, g, b;
};

class ColorFromStoredHex : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorFromStoredHex, ReadsTheThreeLowestBytes) {
    const HexCase c = GetParam();
    const QColor colour = StoredPreferences::colorFromStoredHex(c.text);
    EXPECT_EQ(colour, QColor(c.r, c.g, c.b));
    EXPECT_EQ(colour.alpha(), 255);
}

// The parse keeps the lowest 24 bits: "ABC" is 0x000ABC, giving green 10 and blue 188. "80FF0000"
// loses its top byte and gives red. "12 34 56" reads only 0x12, which lands in blue as 18.
// Seventeen F digits saturate to white.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorFromStoredHex,
    ::testing::Values(HexCase{"Red", "FF0000", 255, 0, 0}, HexCase{"TrimmedWithHash", " #00ff00\n", 0, 255, 0},
                      HexCase{"Empty", "", 0, 0, 0}, HexCase{"NotHex", "xyz", 0, 0, 0},
                      HexCase{"TwoDigits", "FF", 0, 0, 255}, HexCase{"ThreeDigitsNotExpanded", "ABC", 0, 10, 188},
                      HexCase{"EightDigitsLoseTheFirstTwo", "80FF0000", 255, 0, 0},
                      HexCase{"HashesAnywhere", "#12#34#56", 18, 52, 86}, HexCase{"Prefix", "0x00FF00", 0, 255, 0},
                      HexCase{"BlankAfterHash", "# 00FF00", 0, 255, 0},
                      HexCase{"StopsAtABlank", "12 34 56", 0, 0, 18},
                      HexCase{"OverflowIsAllBits", QString(17, 'F'), 255, 255, 255},
                      HexCase{"PrefixAlone", "0x", 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoredHex, SixUpperCaseDigitsThatReadBack) {
    for (const QColor& colour : {QColor(0, 0, 0), QColor(52, 199, 89), QColor(0, 122, 255), QColor(171, 205, 239)}) {
        const QString hex = StoredPreferences::storedHex(colour);
        EXPECT_EQ(hex.size(), 6);
        EXPECT_EQ(hex, hex.toUpper());
        EXPECT_EQ(StoredPreferences::colorFromStoredHex(hex), colour);
    }
    // 0x34 = 52, 0xC7 = 199 and 0x59 = 89, so the digits are the red, green and blue bytes in
    // order.
    EXPECT_EQ(StoredPreferences::storedHex(QColor(52, 199, 89)), "34C759");
}

struct LanguageCase {
    const char* name;
    std::optional<QString> stored;
    std::vector<DetectLanguage> expected;
};

// Used both with parameters and as a plain fixture below, so both kinds of test get the per-test
// defaults.
class LoadedLanguages : public testsupport::TestPaths, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LoadedLanguages, StoredOrderWithUnknownNamesDropped) {
    const LanguageCase c = GetParam();
    // The key is written only when a stored value is given, so AbsentGivesAll sees no key at all.
    if (c.stored) defaults->set("savedDetecLanguages", *c.stored);
    StateManager state;
    StoredPreferences::loadInto(state, *defaults);
    EXPECT_EQ(state.detectLanguages(), c.expected);
}

// Names are split on commas. An empty piece is skipped, a name with a leading blank is dropped,
// and repeats stay.
INSTANTIATE_TEST_SUITE_P(
    Table, LoadedLanguages,
    ::testing::Values(
        LanguageCase{"AbsentGivesAll", std::nullopt, allCases<DetectLanguage>()},
        LanguageCase{"EmptyGivesNone", QString(""), {}},
        LanguageCase{"DoubleCommaSkipped", QString("Japanese - Japan,,English - United States"),
                     {DetectLanguage::jaJP, DetectLanguage::enUS}},
        LanguageCase{"LeadingBlankDropped", QString(" French - France,German - Germany"), {DetectLanguage::deDE}},
        LanguageCase{"RepeatsKept", QString("Korean - Korea,Korean - Korea"),
                     {DetectLanguage::koKR, DetectLanguage::koKR}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadedLanguages, ColoursFromStoredHexWithDefaultsAndForeignTypes) {
    defaults->set("redactColorHex", "FF0000");
    defaults->set("highlightColorHex", 42);  // another type: the default green
    defaults->set("strikeColorHex", "not hex");
    StateManager state;
    // Underline is set away from its default and is not stored, so the check below shows that
    // loadInto replaces it with the default blue.
    state.setUnderlineColor(Qt::magenta);
    StoredPreferences::loadInto(state, *defaults);
    EXPECT_EQ(state.redactColor(), QColor(255, 0, 0));
    EXPECT_EQ(state.highlightColor(), QColor(52, 199, 89));
    EXPECT_EQ(state.underlineColor(), QColor(0, 122, 255));
    // Text that isn't hex parses to zero and gives black, not the default.
    EXPECT_EQ(state.strikeColor(), QColor(0, 0, 0));
}

}  // namespace
