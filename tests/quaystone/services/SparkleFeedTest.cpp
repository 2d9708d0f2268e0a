/*
 * Tests reading a Sparkle-style RSS update feed into Cast::Item entries and parsing its pubDate
 * text. feed and item build documents, parsed runs one RSSParser over them and returns its items,
 * and entry builds an expected item from a title, a version and seconds since 1970. The cases show
 * how the parser gathers text: it adds each trimmed text run to the item's last opened field,
 * ignores CDATA and the channel's title, and drops items whose date does not parse.
 */
#include "services/FeedDateFormatter.h"
#include "services/SparkleManager.h"
#include "services/SparkleRSSParser.h"

#include <gtest/gtest.h>

namespace {

using namespace quaystone;
using Sparkle::Cast;

// 2024-03-05T10:00:00Z
constexpr double march5At10 = 1709632800.0;

// channelExtra goes inside channel, before the items.
QByteArray feed(const QByteArray& items, const QByteArray& channelExtra = {}) {
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel>" + channelExtra + items +
           "</channel></rss>";
}

QByteArray item(const QByteArray& title, const QByteArray& version, const QByteArray& date) {
    return "<item><title>" + title + "</title><sparkle:shortVersionString>" + version +
           "</sparkle:shortVersionString><pubDate>" + date + "</pubDate></item>";
}

std::vector<Cast::Item> parsed(const QByteArray& data) {
    Sparkle::RSSParser parser;
    parser.parse(data);
    return parser.items;
}

// Fields are given in Cast::Item's order: title, date, version.
Cast::Item entry(const char* title, const char* version, double since1970) {
    return Cast::Item{QString::fromUtf8(title), Date::fromTimeIntervalSince1970(since1970),
                      QString::fromUtf8(version)};
}

TEST(SparkleFeed, ReadsTheFeedCases) {
    const QByteArray valid = item("1.2 Release", "1.2", "Tue, 05 Mar 2024 10:00:00 +0000");
    struct Case {
        const char* name;
        QByteArray data;
        std::vector<Cast::Item> expected;
    };
    const Case cases[] = {
        {"one item", feed(valid), {entry("1.2 Release", "1.2", march5At10)}},
        {"an undated item is dropped, the next still read",
         feed(item("Old", "1.1", "2024-03-05") + valid),
         {entry("1.2 Release", "1.2", march5At10)}},
        {"the channel's title never reaches an entry",
         feed(valid, "<title>My App Updates</title>"),
         {entry("1.2 Release", "1.2", march5At10)}},
        {"two titles are joined without a separator",
         feed("<item><title>Part</title><title>Two</title><pubDate>Tue, 05 Mar 2024 10:00:00 "
              "+0000</pubDate></item>"),
         {entry("PartTwo", "", march5At10)}},
        {"text after a closed element still goes to it",
         feed("<item><pubDate>Tue, 05 Mar 2024 10:00:00 +0000</pubDate><title>A</title>B</item>"),
         {entry("AB", "", march5At10)}},
        {"a title given only as CDATA is empty",
         feed("<item><title><![CDATA[Hidden]]></title><pubDate>Tue, 05 Mar 2024 10:00:00 "
              "+0000</pubDate></item>"),
         {entry("", "", march5At10)}},
        {"white space and line breaks around each run are removed",
         feed(item("\n   1.2 Release \t\n", "  1.2\n", "\n Tue, 05 Mar 2024 10:00:00 +0000 \n")),
         {entry("1.2 Release", "1.2", march5At10)}},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.data), c.expected) << c.name;
}

TEST(SparkleFeed, AParseErrorKeepsTheItemsReadSoFar) {
    // left(200) keeps the first item whole plus one stray "<" of the closing tags, so the document
    // breaks right after it. The item read before the error is kept.
    const QByteArray data = feed(item("1.2 Release", "1.2", "Tue, 05 Mar 2024 10:00:00 +0000")).left(200) +
                            "<item><title>broken</item></oops>";
    Sparkle::RSSParser parser;
    EXPECT_FALSE(parser.parse(data));
    EXPECT_EQ(parser.items, std::vector<Cast::Item>({entry("1.2 Release", "1.2", march5At10)}));
    // Empty input, bare brackets and non-XML bytes all fail and yield no items.
    for (const QByteArray& junk : {QByteArray(), QByteArray("<<<"), QByteArray("\xff\xfe\x00", 3)}) {
        Sparkle::RSSParser other;
        EXPECT_FALSE(other.parse(junk));
        EXPECT_TRUE(other.items.empty());
    }
}

// A second parse appends rather than replaces, so the same item appears twice, and Manager keeps
// the cast's items as given.
TEST(SparkleFeed, ItemsOnlyGrowAcrossDocuments) {
    Sparkle::RSSParser parser;
    const QByteArray data = feed(item("A", "1", "Tue, 05 Mar 2024 10:00:00 +0000"));
    parser.parse(data);
    parser.parse(data);
    EXPECT_EQ(parser.items.size(), 2u);
    const Sparkle::Manager manager(Cast{parser.items});
    EXPECT_EQ(manager.cast.items.size(), 2u);
}

// Only the whole text in the "day, dd Mon yyyy hh:mm:ss zone" form is read, so trailing words, a
// bare date, day 32 and empty text all give nullopt. The zone offset is applied, so 12:00 +0200 is
// the same instant as 10:00 +0000.
TEST(FeedDateFormatter, ReadsOnlyTheWholeTextInTheFeedForm) {
    const FeedDateFormatter& formatter = FeedDateFormatter::shared();
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"Tue, 05 Mar 2024 10:00:00 +0000", march5At10},
        {"Tue, 05 Mar 2024 12:00:00 +0200", march5At10},
        {"Tue, 05 Mar 2024 10:00:00 +0000 and more", std::nullopt},
        {"2024-03-05", std::nullopt},
        {"Tue, 05 Mar 2024", std::nullopt},
        {"Tue, 32 Mar 2024 10:00:00 +0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<Date> date = formatter.date(QString::fromUtf8(text));
        // ASSERT ends the test here, so the dereference of expected below never meets an empty
        // optional.
        ASSERT_EQ(date.has_value(), expected.has_value()) << text;
        if (date) {
            EXPECT_EQ(date->timeIntervalSince1970(), *expected) << text;
        }
    }
}

}  // namespace
