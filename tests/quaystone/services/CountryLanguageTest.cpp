/*
 * Tests CountryLanguage's fixed list of language-region codes and the lookup that maps a language
 * code, or a code with a region, to the region of that language's first entry in the list.
 */
#include "services/CountryLanguage.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace quaystone;

TEST(CountryLanguage, HoldsTheTableInOrder) {
    const QStringList& codes = CountryLanguage::languageRegionCodes();
    ASSERT_EQ(codes.size(), 210);
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 210);
    EXPECT_EQ(codes.first(), QStringLiteral("af-ZA"));
    // These neighbours pin the table's own order, which is not plain character order, since en-029
    // follows en-US.
    EXPECT_EQ(codes.indexOf("arn-CL"), codes.indexOf("ar-MA") + 1);
    EXPECT_EQ(codes.indexOf("en-029"), codes.indexOf("en-US") + 1);
    EXPECT_EQ(codes.last(), QStringLiteral("zu-ZA"));
}

TEST(CountryLanguage, FindsTheRegionOfTheFirstEntryOfALanguage) {
    struct Case {
        const char* code;
        const char* region;  // nullptr: nothing
    };
    const Case cases[] = {
        {"en", "US"},    {"en-GB", "US"}, {"de", "DE"},    {"fr", "FR"},   {"es", "ES"},   {"pt", "PT"},
        {"zh", "CN"},    {"ar", "AE"},    {"hr", "BA"},    {"ms", "BN"},   {"sr", "BA"},   {"bn", "BD"},
        {"mn", "MN"},    {"az", "AZ"},    {"ha", "NG"},    {"iu", "CA"},   {"tzm", "DZ"},  {"arn", "CL"},
        {"EN", nullptr}, {"", nullptr},   {"xx", nullptr}, {"a", nullptr}, {"-", nullptr}, {"zu-XX-YY", "ZA"},
    };
    for (const Case& c : cases) {
        const std::optional<QString> region = CountryLanguage::regionCode(QString::fromUtf8(c.code));
        const std::optional<QString> expected =
            c.region ? std::optional<QString>(QString::fromUtf8(c.region)) : std::nullopt;
        EXPECT_EQ(region, expected) << c.code;
    }
}

}  // namespace
