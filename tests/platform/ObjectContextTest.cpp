/*
 * Tests ObjectContext against a SQLite file. A file with damaged pages, or one that is not a
 * database, is flagged as damaged, reported on the console, refused for reads and saves, and left
 * byte for byte as it was. A table lacking a model column reads that column as absent and fails
 * any save that writes it. A healthy store inserts, saves and fetches by predicate without errors.
 * The fixture gives each test its own temporary directory, and open() builds a fresh context on
 * the same path, so a new context reads back what an earlier one wrote.
 */
#include "platform/Console.h"
#include "platform/FetchRequest.h"
#include "platform/ObjectContext.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::EntityDescription;
using platform::ObjectContext;
using platform::Predicate;
using Type = EntityDescription::AttributeType;

EntityDescription notes() {
    // Entity "Note", stored in table ZNOTE, with two string attributes.
    return EntityDescription("Note", "ZNOTE", {{"name", Type::String}, {"title", Type::String}});
}

platform::FetchRequestBase all(std::optional<Predicate> predicate = std::nullopt) {
    // Fetches Notes sorted by name ascending, filtered by the predicate when one is given.
    return platform::FetchRequestBase{"Note", std::move(predicate), {{"name", true}}, 0, 0};
}

Predicate titleIs(const QString& text) {
    // A direct equality test of the title attribute against the constant text.
    return Predicate::comparison(Predicate::Expression::forKeyPath("title"), Predicate::Expression::forConstant(text),
                                 Predicate::Modifier::Direct, Predicate::Operator::EqualTo);
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // Gives an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ObjectContextTest : public ::testing::Test {
protected:
    QString storePath() const { return dir.filePath("store.sqlite"); }
    std::unique_ptr<ObjectContext> open() const {
        return std::make_unique<ObjectContext>(storePath(), QList<EntityDescription>{notes()});
    }
    QTemporaryDir dir;
};

TEST_F(ObjectContextTest, ADamagedFileIsReportedAndNeitherReadNorWritten) {
    {
        auto context = open();
        ASSERT_TRUE(context->isLoaded());
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(context->insert("Note", {{"name", QString("note %1").arg(i, 4, 10, QChar('0'))},
                                                 {"title", QString(100, QChar('a' + i % 26))}}));
        ASSERT_TRUE(context->save());
        ASSERT_EQ(context->execute(all())->size(), 2000);
    }
    // Two pages in the middle of the rows turn to noise, as a bad disk or a cut copy leaves them.
    QByteArray damaged = bytesOf(storePath());
    const int page = 4096;
    ASSERT_GT(damaged.size(), 40 * page);
    // Overwrites bytes 81920 to 86015 and 122880 to 126975, both inside the rows.
    for (const int index : {20, 30}) damaged.replace(index * page, page, QByteArray(page, '\xa5'));
    {
        QFile file(storePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(damaged), damaged.size());
    }

    // The capture starts before opening so it catches the message the open writes.
    platform::ConsoleCapture console;
    auto context = open();
    EXPECT_FALSE(context->isLoaded());
    EXPECT_TRUE(context->isDamaged());
    EXPECT_TRUE(context->lastError().startsWith("the file is damaged")) << context->lastError().toStdString();
    EXPECT_TRUE(console.contains("Error opening the store: the file is damaged"));

    EXPECT_FALSE(context->execute(all())) << "a part of the rows must not pass for all of them";
    EXPECT_TRUE(console.contains("Error reading the store: the file is damaged"));
    // Staging an insert still works; the refusal comes at save.
    ASSERT_TRUE(context->insert("Note", {{"name", "late"}}));
    EXPECT_FALSE(context->save());
    EXPECT_TRUE(console.contains("Error saving the store: the file is damaged"));
    EXPECT_TRUE(context->hasChanges()) << "the change stays staged";
    context.reset();
    // Resetting closes the context first, so nothing it might still write is missed by the
    // comparison.
    EXPECT_EQ(bytesOf(storePath()), damaged) << "the damaged file is left as it was found";
}

TEST_F(ObjectContextTest, AFileThatIsNoStoreIsReportedAsDamaged) {
    {
        QFile file(storePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x', two 4096-byte pages of something that is no database.
        file.write(QByteArray(8192, 'x'));
    }
    platform::ConsoleCapture console;
    auto context = open();
    EXPECT_FALSE(context->isLoaded());
    EXPECT_TRUE(context->isDamaged());
    EXPECT_FALSE(context->lastError().isEmpty());
    EXPECT_EQ(bytesOf(storePath()), QByteArray(8192, 'x'));
}

// A table from an older model has no "title" column. Double-quoted names made SQLite read the
// missing column as the text "title", so every row's title was its own column name.
TEST_F(ObjectContextTest, AColumnAnOlderTableLacksReadsAsAbsent) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "older-model");
        db.setDatabaseName(storePath());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)"));
        ASSERT_TRUE(query.exec("INSERT INTO ZNOTE (name) VALUES ('first'), ('second')"));
        db.close();
    }
    // Called once the scope has ended and the connection's last handle is gone, as QSqlDatabase
    // requires.
    QSqlDatabase::removeDatabase("older-model");

    auto context = open();
    ASSERT_TRUE(context->isLoaded());
    const auto rows = context->execute(all());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->at(0).value("name"), "first");
    EXPECT_FALSE(rows->at(0).value("title").isValid()) << rows->at(0).value("title").toString().toStdString();
    // With the column absent, no row equals the text "title".
    EXPECT_EQ(context->execute(all(titleIs("title")))->size(), 0);

    platform::FetchRequestBase byTitle = all();
    byTitle.sortDescriptors = {{"title", false}, {"name", true}};
    // Sorting on the missing column must still run and return both rows, not fail the fetch.
    ASSERT_TRUE(context->execute(byTitle));
    EXPECT_EQ(context->execute(byTitle)->size(), 2);

    // Writing the missing column is an error the caller hears about, not a silent loss.
    platform::ConsoleCapture console;
    // The insert is accepted in memory; the missing column only shows when save writes it.
    ASSERT_TRUE(context->insert("Note", {{"name", "third"}, {"title", "new"}}));
    EXPECT_FALSE(context->save());
    // The error names the missing column.
    EXPECT_TRUE(context->lastError().contains("title")) << context->lastError().toStdString();
    EXPECT_TRUE(console.contains("Error saving the store: "));
}

TEST_F(ObjectContextTest, AHealthyStoreReadsAndWritesWithoutErrors) {
    auto context = open();
    ASSERT_TRUE(context->isLoaded());
    EXPECT_FALSE(context->isDamaged());
    ASSERT_TRUE(context->insert("Note", {{"name", "a"}, {"title", "title"}}));
    ASSERT_TRUE(context->insert("Note", {{"name", "b"}, {"title", "other"}}));
    ASSERT_TRUE(context->save());
    const auto rows = context->execute(all(titleIs("title")));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->at(0).value("name"), "a");
    // lastError stays empty when every step succeeds.
    EXPECT_TRUE(context->lastError().isEmpty());
}

}  // namespace
