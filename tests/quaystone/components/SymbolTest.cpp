/*
 * Checks Symbol's catalogue: each Category has an icon and a symbol list whose content depends on
 * the OperatingSystemVersion override. For each category with entries, the 17.0 list is checked to
 * begin with the whole 16.4 list in the same order. The fixture clears the override after each
 * test.
 */
#include "components/OperatingSystemVersion.h"
#include "components/Symbol.h"

#include <QSet>
#include <QVersionNumber>

#include <gtest/gtest.h>

namespace {

using namespace quaystone;
using Category = Symbol::Category;

class SymbolTest : public ::testing::Test {
protected:
    void TearDown() override { OperatingSystemVersion::setOverride(std::nullopt); }
};

TEST_F(SymbolTest, CategoryListsFollowTheSystemVersion) {
    struct Case {
        Category category;
        const char* icon;
        int before17;
        int since17;
        const char* lastBefore17;
        const char* lastSince17;
    };
    // Counts before and since version 17 for each category; recent is empty in both, so it has no
    // last names.
    const Case cases[] = {
        {Category::recent, "clock", 0, 0, nullptr, nullptr},
        {Category::object, "folder", 43, 47, "checkmark.shield.fill", "mug.fill"},
        {Category::human, "figure.run", 17, 19, "hand.wave.fill", "skis.fill"},
        {Category::nature, "leaf", 16, 19, "fish.fill", "tree.fill"},
        {Category::health, "heart", 15, 15, "ivfluid.bag.fill", "ivfluid.bag.fill"},
        {Category::commerce, "cart", 7, 7, "bitcoinsign.square.fill", "bitcoinsign.square.fill"},
        {Category::gaming, "gamecontroller", 7, 9, "dpad.fill", "pedal.brake.fill"},
        {Category::device, "display", 24, 24, "externaldrive.fill", "externaldrive.fill"},
        {Category::camera, "camera", 5, 5, "square.2.layers.3d.top.filled", "square.2.layers.3d.top.filled"},
        {Category::transport, "car", 15, 15, "flag.fill", "flag.fill"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Symbol::icon(c.category).name(), QString::fromLatin1(c.icon));
        OperatingSystemVersion::setOverride(QVersionNumber(16, 4));
        const auto before = Symbol::symbols(c.category);
        OperatingSystemVersion::setOverride(QVersionNumber(17, 0));
        const auto since = Symbol::symbols(c.category);
        EXPECT_EQ(before.size(), c.before17) << c.icon;
        EXPECT_EQ(since.size(), c.since17) << c.icon;
        // Skipped for recent, whose lists are empty; last() on an empty QList is not allowed.
        if (c.lastBefore17) {
            EXPECT_EQ(before.last().name(), QString::fromLatin1(c.lastBefore17));
            EXPECT_EQ(since.last().name(), QString::fromLatin1(c.lastSince17));
            // The first before.size() entries of the newer list must equal the older list.
            EXPECT_EQ(since.mid(0, before.size()), before) << "additions come after the base list";
        }
    }
}

TEST_F(SymbolTest, ListsHold159NamesInTenCases) {
    OperatingSystemVersion::setOverride(QVersionNumber(17, 0));
    QSet<QString> names;
    int entries = 0;
    for (Category category : Symbol::allCases()) {
        // Distinct names are counted by id(); raw entries are summed separately.
        for (const Symbol& symbol : Symbol::symbols(category)) names.insert(symbol.id());
        entries += int(Symbol::symbols(category).size());
    }
    // The 17.0 counts add up to 160 entries but only 159 distinct ids, so exactly one id appears
    // twice.
    EXPECT_EQ(entries, 160);
    EXPECT_EQ(names.size(), 159);
    ASSERT_EQ(Symbol::allCases().size(), 10);
    EXPECT_EQ(Symbol::allCases().first(), Category::recent);
    EXPECT_EQ(Symbol::allCases().last(), Category::transport);
}

TEST_F(SymbolTest, CommonSymbolsRunFromAirplaneToWalletPass) {
    const auto& common = Symbol::commonSymbols();
    ASSERT_EQ(common.size(), 53);
    EXPECT_EQ(common.first().name(), QStringLiteral("airplane"));
    EXPECT_EQ(common.last().name(), QStringLiteral("wallet.pass.fill"));
    const auto at = [&](const char* name) {
        for (qsizetype i = 0; i < common.size(); ++i) {
            if (common[i].name() == QLatin1String(name)) return i;
        }
        return qsizetype(-1);
    };
    // Plain string order: "book.fill" comes before "bookmark.fill" because '.' sorts before 'm',
    // and "bookmark" comes before "books" because 'm' sorts before 's'.
    EXPECT_LT(at("book.fill"), at("bookmark.fill"));
    EXPECT_LT(at("bookmark.fill"), at("books.vertical.fill"));
    // A second call returns the same object, so the list is built and sorted once and then kept.
    EXPECT_EQ(&Symbol::commonSymbols(), &common) << "sorted once";
}

}  // namespace
