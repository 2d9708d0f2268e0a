/*
 * Tests integer and version parsing, AppVersion ordering and hashing, and Bundle's reading of an
 * information dictionary. versionCases is shared, holding parseVersion, the AppVersion text
 * constructor and parseAppVersion to the same result for every text. The last test swaps the main
 * dictionary through scoped replacements and checks it comes back.
 */
#include "services/AppVersion.h"
#include "services/Bundle.h"
#include "services/IntegerParsing.h"
#include "services/Version.h"

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace {

using namespace quaystone;

constexpr qint64 int64Min = std::numeric_limits<qint64>::min();
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();

TEST(ParseInt, ReadsASignAndDigitsAndNothingElse) {
    struct Case {
        const char16_t* text;
        int radix;
        std::optional<qint64> expected;
    };
    // A text parses if it is one optional sign, then ASCII digits valid in the radix, fitting
    // qint64, with nothing after; a radix outside 2 to 36 gives nothing, and each row goes through
    // both parseInt and parseIntSubstring.
    const Case cases[] = {
        {u"0", 10, 0},
        {u"42", 10, 42},
        {u"+7", 10, 7},
        {u"-7", 10, -7},
        {u"007", 10, 7},
        {u"9223372036854775807", 10, int64Max},
        {u"-9223372036854775808", 10, int64Min},
        {u"9223372036854775808", 10, std::nullopt},
        {u"-9223372036854775809", 10, std::nullopt},
        {u"99999999999999999999999", 10, std::nullopt},
        {u"", 10, std::nullopt},
        {u"+", 10, std::nullopt},
        {u"-", 10, std::nullopt},
        {u" 7", 10, std::nullopt},
        {u"7 ", 10, std::nullopt},
        {u"0x1F", 10, std::nullopt},
        {u"1.5", 10, std::nullopt},
        {u"+-1", 10, std::nullopt},
        {u"1-", 10, std::nullopt},
        {u"\u0661", 10, std::nullopt},  // an Arabic-Indic digit is no ASCII digit
        {u"1F", 16, 31},
        {u"-ff", 16, -255},
        {u"z", 36, 35},
        {u"2", 2, std::nullopt},
        {u"101", 2, 5},
        {u"1", 1, std::nullopt},
        {u"1", 37, std::nullopt},
        {u"1", 0, std::nullopt},
        {u"1", -10, std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(parseInt(text, c.radix), c.expected) << text.toStdString() << " radix " << c.radix;
        EXPECT_EQ(parseIntSubstring(QStringView(text), c.radix), c.expected) << text.toStdString();
    }
}

TEST(ParseInt, ReadsASliceOfALongerText) {
    const QString text = QStringLiteral("ab-123cd");
    // mid(2, 4) is "-123"; one character more takes in "c" and fails.
    EXPECT_EQ(parseIntSubstring(QStringView(text).mid(2, 4)), -123);
    EXPECT_EQ(parseIntSubstring(QStringView(text).mid(2, 5)), std::nullopt);
}

struct VersionCase {
    const char* text;
    qint64 major, minor, patch;
};

// Parts split on dots with empty parts skipped ("1..2" is 1.2.0); a part that won't parse keeps
// its slot as 0 ("1.x.3" is 1.0.3); missing parts are 0 and parts past the third ignored. Signs
// are read, so "+1.-2.3" has minor -2, while a "v", an overflow or a leading space zero that part.
const VersionCase versionCases[] = {
    {"1.2.3", 1, 2, 3},
    {"1.2", 1, 2, 0},
    {"", 0, 0, 0},
    {"1..2", 1, 2, 0},
    {".1.2", 1, 2, 0},
    {"1.2.", 1, 2, 0},
    {"1.2.3.4", 1, 2, 3},
    {"1.x.3", 1, 0, 3},
    {"2.0-beta", 2, 0, 0},
    {"+1.-2.3", 1, -2, 3},
    {"v1.2", 0, 2, 0},
    {"9223372036854775808.1", 0, 1, 0},
    {"-9223372036854775808", int64Min, 0, 0},
    {" 7.1", 0, 1, 0},
};

TEST(ParseVersion, ReadsDottedPartsAsIntegersAndZeroOtherwise) {
    for (const VersionCase& c : versionCases) {
        const Version version = parseVersion(QString::fromUtf8(c.text));
        EXPECT_EQ(version.major, c.major) << c.text;
        EXPECT_EQ(version.minor, c.minor) << c.text;
        EXPECT_EQ(version.patch, c.patch) << c.text;
    }
}

TEST(AppVersion, ReadsTextByTheVersionRules) {
    for (const VersionCase& c : versionCases) {
        EXPECT_EQ(AppVersion(c.text), AppVersion(c.major, c.minor, c.patch)) << c.text;
        EXPECT_EQ(parseAppVersion(QString::fromUtf8(c.text)), AppVersion(c.major, c.minor, c.patch))
            << c.text;
    }
    // text() gives back the written form.
    EXPECT_EQ(AppVersion("10.0.7").text(), QStringLiteral("10.0.7"));
}

TEST(AppVersion, OrdersMajorThenMinorThenPatch) {
    struct Case {
        AppVersion lower, higher;
    };
    // Parts compare as numbers, so 2.9.12 is below 2.10.3, and a missing patch counts as 0, so 1.2
    // is below 1.2.1 and 1.0 equals 1.0.0.
    const Case cases[] = {
        {"2.9.12", "2.10.3"}, {"1.9.9", "2.0.0"}, {"1.2.3", "1.2.4"}, {"-1", "0"}, {"1.2", "1.2.1"},
    };
    for (const Case& c : cases) {
        EXPECT_LT(c.lower, c.higher) << c.lower.text().toStdString();
        EXPECT_LE(c.lower, c.higher);
        EXPECT_GT(c.higher, c.lower);
        EXPECT_GE(c.higher, c.lower);
        EXPECT_NE(c.lower, c.higher);
        EXPECT_FALSE(c.higher <= c.lower);
    }
    const AppVersion one = "1.0";
    const AppVersion oneZeroZero = "1.0.0";
    EXPECT_EQ(one, oneZeroZero);
    EXPECT_LE(one, oneZeroZero);
    EXPECT_GE(one, oneZeroZero);
}

TEST(AppVersion, HashesEqualVersionsAlike) {
    EXPECT_EQ(qHash(AppVersion("1.0")), qHash(AppVersion("1.0.0")));
    // Equal versions hash alike, so "1.0" and "1.0.0" collapse into one set entry; the hash also
    // depends on the parts' order.
    const std::unordered_set<AppVersion> versions{"1.0", "1.0.0", "1.0.1", "0.1"};
    EXPECT_EQ(versions.size(), 3u);
    EXPECT_NE(qHash(AppVersion(1, 2, 3)), qHash(AppVersion(3, 2, 1)));
}

TEST(Bundle, ReadsTheInformationDictionary) {
    using Info = std::optional<QVariantMap>;
    struct Case {
        const char* name;
        Info info;
        std::optional<QString> appName, shortVersion, buildVersion;
    };
    // The app name prefers CFBundleDisplayName and falls back to CFBundleName when the display
    // name is missing or not a string; the version keys count only when they hold a string, so a
    // double or a QByteArray gives nothing.
    const Case cases[] = {
        {"full",
         QVariantMap{{"CFBundleDisplayName", "Shown"},
                     {"CFBundleName", "Name"},
                     {"CFBundleShortVersionString", "2.1"},
                     {"CFBundleVersion", "77"}},
         QStringLiteral("Shown"), QStringLiteral("2.1"), QStringLiteral("77")},
        {"only the name", QVariantMap{{"CFBundleName", "Name"}}, QStringLiteral("Name"), std::nullopt,
         std::nullopt},
        {"values of another type",
         QVariantMap{{"CFBundleDisplayName", 5},
                     {"CFBundleName", "Name"},
                     {"CFBundleShortVersionString", 2.1},
                     {"CFBundleVersion", QByteArray("77")}},
         QStringLiteral("Name"), std::nullopt, std::nullopt},
        {"empty", QVariantMap{}, std::nullopt, std::nullopt, std::nullopt},
        {"no dictionary", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const Bundle bundle(c.info);
        EXPECT_EQ(bundle.appName(), c.appName) << c.name;
        EXPECT_EQ(bundle.shortVersion(), c.shortVersion) << c.name;
        EXPECT_EQ(bundle.buildVersion(), c.buildVersion) << c.name;
    }
}

TEST(Bundle, MainReadsTheInstalledDictionaryAndTheTestHookRestoresIt) {
    const std::optional<QVariantMap> before = Bundle::mainInfoDictionary();
    {
        // A replacement stands in for the main dictionary while it lives; a nested one without a
        // dictionary hides it, and each puts back the previous state when it ends.
        const Bundle::MainReplacement replacement(QVariantMap{{"CFBundleShortVersionString", "9.9"}});
        EXPECT_EQ(Bundle::main().shortVersion(), QStringLiteral("9.9"));
        {
            const Bundle::MainReplacement none(std::nullopt);
            EXPECT_EQ(Bundle::main().shortVersion(), std::nullopt);
        }
        EXPECT_EQ(Bundle::main().shortVersion(), QStringLiteral("9.9"));
    }
    EXPECT_EQ(Bundle::mainInfoDictionary(), before);
}

}  // namespace
