/*
 * Tests ObjectContext against a SQLite file in a fresh temporary directory per test. Each test
 * builds a context from entity descriptions, stages inserts, updates or removals, saves them and
 * reads rows back through fetch requests. The cases cover an Item timestamp round trip, refusal of
 * bad names, staging until save with a change signal, cached rows going stale across two contexts
 * on one file, and deferred perform calls.
 */
#include "platform/ObjectContext.h"
#include "shell/Item.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::EntityDescription;
using platform::ObjectContext;
using Type = EntityDescription::AttributeType;

class ObjectContextTest : public ::testing::Test {
protected:
    // Stops the test when the temporary directory could not be made, since storePath would then
    // name no usable place.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString storePath() const { return dir.filePath(QStringLiteral("store.sqlite")); }
    QTemporaryDir dir;
};

TEST_F(ObjectContextTest, TheItemEntityStoresItsTimestamp) {
    ObjectContext context(storePath(), {lumaveil::Item::entity()});
    ASSERT_TRUE(context.isLoaded());
    // The time carries milliseconds, so the comparison below shows whether they survive a save and
    // fetch.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    ASSERT_TRUE(context.insert(QStringLiteral("Item"), {{QStringLiteral("timestamp"), when}}));
    // An empty attribute map stages an Item with no timestamp, which must read back as nullopt.
    ASSERT_TRUE(context.insert(QStringLiteral("Item"), {}));
    ASSERT_TRUE(context.save());

    auto request = lumaveil::Item::fetchRequest();
    EXPECT_EQ(request.entityName, QStringLiteral("Item"));
    const auto rows = context.execute(request);
    ASSERT_TRUE(rows);
    // The checks below expect rows in insert order: the timed Item first, the empty one second.
    ASSERT_EQ(rows->size(), 2);
    const auto first = lumaveil::Item::fromRow(rows->at(0));
    EXPECT_EQ(first.timestamp, when);
    EXPECT_EQ(lumaveil::Item::fromRow(rows->at(1)).timestamp, std::nullopt);
    EXPECT_EQ(first, lumaveil::Item::fromRow(rows->at(0)));
    EXPECT_FALSE(first == lumaveil::Item::fromRow(rows->at(1)));
}

TEST_F(ObjectContextTest, RefusesNamesThatAreNotPlainIdentifiers) {
    // Each entry breaks one rule: a quoted table name, a space in an attribute name, an attribute
    // named Z_PK, and two attributes differing only by case.
    const QList<EntityDescription> bad{
        EntityDescription(QStringLiteral("A"), QStringLiteral("T\"; DROP TABLE x; --"), {}),
        EntityDescription(QStringLiteral("A"), QStringLiteral("T"), {{QStringLiteral("a b"), Type::String}}),
        EntityDescription(QStringLiteral("A"), QStringLiteral("T"),
                          {{QStringLiteral("Z_PK"), Type::Integer}}),
        EntityDescription(QStringLiteral("A"), QStringLiteral("T"),
                          {{QStringLiteral("x"), Type::String}, {QStringLiteral("X"), Type::Integer}}),
    };
    for (const EntityDescription& entity : bad) {
        EXPECT_FALSE(entity.isValid()) << entity.tableName().toStdString();
        // A context given any invalid entity must not load.
        EXPECT_FALSE(ObjectContext(storePath(), {entity}).isLoaded());
    }
}

TEST_F(ObjectContextTest, StagesUntilSaveAndRefusesUnknownNames) {
    ObjectContext context(storePath(), {lumaveil::Item::entity()});
    EXPECT_FALSE(context.insert(QStringLiteral("Nope"), {}));
    // An unknown attribute name is refused as well, and refused inserts stage nothing, so
    // hasChanges stays false.
    EXPECT_FALSE(context.insert(QStringLiteral("Item"), {{QStringLiteral("timestamp\" --"), 1}}));
    EXPECT_FALSE(context.hasChanges());

    int changes = 0;
    QObject::connect(&context, &ObjectContext::objectsDidChange, [&] { ++changes; });
    ASSERT_TRUE(context.insert(QStringLiteral("Item"), {}));
    EXPECT_TRUE(context.hasChanges());
    // Staged inserts are not visible to a fetch until save.
    EXPECT_EQ(context.execute(lumaveil::Item::fetchRequest())->size(), 0);
    ASSERT_TRUE(context.save());
    EXPECT_EQ(changes, 1);
    const auto rows = context.execute(lumaveil::Item::fetchRequest());
    ASSERT_EQ(rows->size(), 1);
    ASSERT_TRUE(context.remove(QStringLiteral("Item"), rows->at(0).objectID));
    ASSERT_TRUE(context.save());
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(context.execute(lumaveil::Item::fetchRequest())->isEmpty());
    // A save with nothing staged succeeds and emits no objectsDidChange, so the count stays at 2.
    EXPECT_TRUE(context.save()) << "nothing to save is no failure";
    EXPECT_EQ(changes, 2);
}

TEST_F(ObjectContextTest, ACachedRowStaysUntilItGoesStale) {
    const EntityDescription note(QStringLiteral("Note"), QStringLiteral("ZNOTE"),
                                 {{QStringLiteral("title"), Type::String}});
    ObjectContext reader(storePath(), {note});
    // Two contexts share one file, so the reader can hold a cached row the writer has since
    // changed.
    ObjectContext writer(storePath(), {note});
    ASSERT_TRUE(writer.insert(QStringLiteral("Note"), {{QStringLiteral("title"), "one"}}) && writer.save());
    const platform::FetchRequestBase all{QStringLiteral("Note"), {}, {}, 0, 0};
    const qint64 key = reader.execute(all)->at(0).objectID;
    EXPECT_EQ(reader.registeredObjectCount(), 1);

    ASSERT_TRUE(writer.update(QStringLiteral("Note"), key, {{QStringLiteral("title"), "two"}}) &&
                writer.save());
    // The writer saved "two", but the reader still returns its cached "one".
    EXPECT_EQ(reader.execute(all)->at(0).value(QStringLiteral("title")), QVariant("one"));
    // An interval of zero makes every cached row stale, so the next fetch reads "two" from the
    // file.
    reader.setStalenessInterval(0);
    EXPECT_EQ(reader.execute(all)->at(0).value(QStringLiteral("title")), QVariant("two"));
    reader.refreshAllObjects();
    EXPECT_EQ(reader.registeredObjectCount(), 0);
}

TEST_F(ObjectContextTest, PerformRunsLaterOnTheQueue) {
    ObjectContext context(storePath(), {});
    bool ran = false;
    context.perform([&] { ran = true; });
    // perform only queues the call; it runs once the event loop processes events.
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

}  // namespace
