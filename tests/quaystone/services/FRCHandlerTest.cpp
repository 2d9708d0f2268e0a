/*
 * Tests FRCHandler, which keeps a controller in frc for a fetch on an ObjectContext and reports
 * the current Note results through onUpdate. Each test opens a context over a SQLite file in a
 * temporary folder, configures the handler and then runs the event loop, because deliveries arrive
 * on a later event turn, not during the call. The cases cover changes to results, a second
 * configure on the same or a new context, what updateFetchRequest copies, failed fetches, early
 * destruction, a private-queue context and refreshing from the store.
 */
#include "NoteRecord.h"
#include "services/FRCHandler.h"
#include "services/ObjectContextRefresh.h"
#include "services/PredicateBuilders.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace quaystone;
using platform::FetchRequest;
using platform::ObjectContext;
using testing_support::drainEvents;
using testing_support::Note;
using testing_support::processEventsUntil;

class FRCHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        context = makeContext();
        ASSERT_TRUE(context->isLoaded());
        // Each delivery is recorded as its list of titles, so a test compares the whole history of
        // results.
        handler.onUpdate = [this](const QList<Note>& notes) { updates.append(titles(notes)); };
    }

    std::unique_ptr<ObjectContext> makeContext(
        ObjectContext::ConcurrencyType type = ObjectContext::ConcurrencyType::MainQueue) {
        return std::make_unique<ObjectContext>(dir.filePath(QStringLiteral("store.sqlite")),
                                               QList<platform::EntityDescription>{Note::entity()}, type);
    }

    static QStringList titles(const QList<Note>& notes) {
        QStringList list;
        // A note without a title shows as "<nil>" so it still takes a place in the list.
        for (const Note& n : notes) list << n.title.value_or(QStringLiteral("<nil>"));
        return list;
    }

    void addNote(ObjectContext& ctx, const QString& title, bool done) {
        // An ASSERT inside a void helper only ends the helper, not the calling test.
        ASSERT_TRUE(ctx.insert(QStringLiteral("Note"),
                               {{QStringLiteral("title"), title}, {QStringLiteral("done"), done}}));
        ASSERT_TRUE(ctx.save());
    }

    static FetchRequest<Note> sortedByTitle(std::optional<platform::Predicate> predicate = std::nullopt) {
        FetchRequest<Note> request;
        request.predicate = std::move(predicate);
        request.sortDescriptors = {{QStringLiteral("title"), true}};
        return request;
    }

    QTemporaryDir dir;
    std::unique_ptr<ObjectContext> context;
    FRCHandler<Note> handler;
    QList<QStringList> updates;
};

TEST_F(FRCHandlerTest, DeliversLaterEvenAnEmptyList) {
    handler.configureFetch(context.get(), sortedByTitle());
    EXPECT_TRUE(updates.isEmpty()) << "never from the call that fetched";
    ASSERT_TRUE(processEventsUntil([&] { return !updates.isEmpty(); }));
    EXPECT_EQ(updates, QList<QStringList>{QStringList{}});
}

TEST_F(FRCHandlerTest, DeliversAfterEachChangeOfTheResults) {
    handler.configureFetch(context.get(), sortedByTitle(isTruePredicate(Note::doneKey())));
    addNote(*context, QStringLiteral("b"), true);
    addNote(*context, QStringLiteral("x"), false);  // outside the results: no delivery
    addNote(*context, QStringLiteral("a"), true);
    // Three deliveries: the first empty list, then one per matching insert; drainEvents then lets
    // any extra delivery arrive before the whole history is compared.
    ASSERT_TRUE(processEventsUntil([&] { return updates.size() == 3; }));
    drainEvents();
    EXPECT_EQ(updates, (QList<QStringList>{{}, {"b"}, {"a", "b"}}));
}

TEST_F(FRCHandlerTest, ASecondConfigureOnTheSameContextKeepsTheOldRequest) {
    addNote(*context, QStringLiteral("a"), true);
    addNote(*context, QStringLiteral("b"), false);
    handler.configureFetch(context.get(), sortedByTitle(isTruePredicate(Note::doneKey())));
    const auto* first = handler.frc.get();
    handler.configureFetch(context.get(), sortedByTitle(isFalsePredicate(Note::doneKey())));
    // The same controller is kept, and both deliveries show only the done note "a", so the second
    // request with the false predicate is not applied.
    EXPECT_EQ(handler.frc.get(), first);
    ASSERT_TRUE(processEventsUntil([&] { return updates.size() == 2; }));
    EXPECT_EQ(updates, (QList<QStringList>{{"a"}, {"a"}}));
}

TEST_F(FRCHandlerTest, ANewContextReplacesTheController) {
    handler.configureFetch(context.get(), sortedByTitle());
    const auto* first = handler.frc.get();
    auto second = makeContext();
    handler.configureFetch(second.get(), sortedByTitle());
    EXPECT_NE(handler.frc.get(), first);
    EXPECT_EQ(handler.frc->managedObjectContext(), second.get());
    // One delivery from each controller: the first made before it was replaced, the second from
    // the new one.
    ASSERT_TRUE(processEventsUntil([&] { return updates.size() == 2; }));
    addNote(*context, QStringLiteral("old"), true);  // the old controller is gone and reports nothing
    drainEvents();
    EXPECT_EQ(updates.size(), 2);
    addNote(*second, QStringLiteral("new"), true);
    ASSERT_TRUE(processEventsUntil([&] { return updates.size() == 3; }));
    // Both contexts share one store file, so the new controller's results hold the note saved
    // through the old context too, sorted "new", "old".
    EXPECT_EQ(updates.last(), (QStringList{"new", "old"}));
}

TEST_F(FRCHandlerTest, NothingHappensBeforeConfigure) {
    handler.refetch();
    handler.updateFetchRequest(sortedByTitle());
    drainEvents();
    // Without a configure there is no controller, so refetch and updateFetchRequest change nothing
    // and deliver nothing.
    EXPECT_EQ(handler.frc, nullptr);
    EXPECT_TRUE(updates.isEmpty());
}

TEST_F(FRCHandlerTest, AFailingFetchGivesNoCallback) {
    const platform::KeyPath<Note, QString> unknown(QStringLiteral("missing"));
    // A predicate on an unknown key fails the fetch, and a failed fetch gives no callback at all,
    // not an empty list.
    handler.configureFetch(context.get(), sortedByTitle(isNilPredicate(unknown)));
    drainEvents();
    EXPECT_TRUE(updates.isEmpty());

    FetchRequest<Note> unsortable;
    unsortable.sortDescriptors = {{QStringLiteral("missing"), true}};
    handler.updateFetchRequest(unsortable);
    drainEvents();
    EXPECT_TRUE(updates.isEmpty());
}

TEST_F(FRCHandlerTest, UpdateFetchRequestCopiesPredicateSortLimitAndOffsetOnly) {
    for (const char* t : {"a", "b", "c", "d"}) addNote(*context, QString::fromLatin1(t), true);
    handler.configureFetch(context.get(), sortedByTitle());
    FetchRequest<Note> changed(QStringLiteral("NoSuchEntity"));  // the entity is not copied
    changed.predicate = isTruePredicate(Note::doneKey());
    changed.sortDescriptors = {{QStringLiteral("title"), false}};
    changed.fetchLimit = 2;
    changed.fetchOffset = 1;
    handler.updateFetchRequest(changed);
    ASSERT_TRUE(processEventsUntil([&] { return updates.size() == 2; }));
    // Traced: descending titles d, c, b, a; offset 1 leaves c, b, a; limit 2 leaves c, b.
    EXPECT_EQ(updates.last(), (QStringList{"c", "b"}));
    EXPECT_EQ(handler.frc->fetchRequest().entityName, QStringLiteral("Note"));
}

TEST_F(FRCHandlerTest, AHandlerGoneBeforeDeliveryIsNotCalled) {
    int calls = 0;
    {
        // Destroyed while its first delivery is still queued; draining afterwards must not call
        // it.
        FRCHandler<Note> shortLived;
        shortLived.onUpdate = [&](const QList<Note>&) { ++calls; };
        shortLived.configureFetch(context.get(), sortedByTitle());
    }
    drainEvents();
    EXPECT_EQ(calls, 0);
}

TEST_F(FRCHandlerTest, APrivateContextDeliversOnItsOwnThread) {
    auto worker = makeContext(ObjectContext::ConcurrencyType::PrivateQueue);
    ASSERT_TRUE(worker->isLoaded());
    // Atomic because the callback writes it on the worker thread while this thread polls it.
    std::atomic<QThread*> deliveredOn{nullptr};
    handler.onUpdate = [&](const QList<Note>&) { deliveredOn = QThread::currentThread(); };
    handler.configureFetch(worker.get(), sortedByTitle());
    ASSERT_TRUE(processEventsUntil([&] { return deliveredOn.load() != nullptr; }));
    EXPECT_NE(deliveredOn.load(), QThread::currentThread());
    // The worker context is a local and is destroyed at the end of this test, before the fixture's
    // handler, so the controller must go first.
    handler.frc.reset();  // before the context's thread ends
}

TEST_F(FRCHandlerTest, RefreshFromStoreReadsWhatAnotherContextWrote) {
    addNote(*context, QStringLiteral("before"), true);
    auto other = makeContext();
    FetchRequest<Note> all;
    const auto first = context->execute(all);
    ASSERT_TRUE(first && first->size() == 1);
    ASSERT_TRUE(
        other->update(QStringLiteral("Note"), first->at(0).objectID, {{QStringLiteral("title"), "after"}}));
    ASSERT_TRUE(other->save());

    // Without a refresh the first context still returns its cached title even though the other
    // context saved a new one.
    EXPECT_EQ(context->execute(all)->at(0).value(QStringLiteral("title")), QVariant("before"))
        << "cached row";
    refreshFromStore(*context);
    EXPECT_EQ(context->execute(all)->at(0).value(QStringLiteral("title")), QVariant("after"));
    // refreshFromStore leaves the staleness interval at -1.0 as well as rereading the row.
    EXPECT_EQ(context->stalenessInterval(), -1.0);
}

}  // namespace
