/*
 * Tests NotificationCenter's observer registry, where each handler is registered under an owning
 * QObject and a name. Posting a name calls the matching handlers in registration order, and
 * removing an owner takes all of its names or just one. An owner is also forgotten when it is
 * destroyed. Further cases register, remove or destroy observers during a post, and one posts from
 * a worker thread, which is queued and delivered only when the main thread processes events.
 */
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenter, DeliversToObserversOfTheNameInRegistrationOrder) {
    NotificationCenter center;
    QObject a, b, c;
    QStringList calls;
    center.addObserver(&a, "Undo", [&](const Notification&) { calls << "a"; });
    center.addObserver(&b, "Save", [&](const Notification&) { calls << "b-save"; });
    center.addObserver(&c, "Undo", [&](const Notification&) { calls << "c"; });
    // A second registration of the same owner and name adds a handler rather than replacing one,
    // and it runs in its own place after c.
    center.addObserver(&a, "Undo", [&](const Notification&) { calls << "a-again"; });

    center.post("Undo");
    EXPECT_EQ(calls, (QStringList{"a", "c", "a-again"}));
}

TEST(NotificationCenter, CarriesUserInfo) {
    NotificationCenter center;
    QObject owner;
    QVariantMap seen;
    QString name;
    center.addObserver(&owner, "MarkupByText", [&](const Notification& n) {
        seen = n.userInfo;
        name = n.name;
    });
    // The second argument becomes the notification's userInfo map.
    center.post("MarkupByText", {{"searchText", "secret"}});
    EXPECT_EQ(name, "MarkupByText");
    EXPECT_EQ(seen.value("searchText").toString(), "secret");
}

TEST(NotificationCenter, RemovesEveryNameOfAnOwnerAtOnce) {
    NotificationCenter center;
    QObject owner, other;
    int calls = 0;
    for (const char* name : {"Undo", "Save", "Erase"})
        center.addObserver(&owner, name, [&](const Notification&) { ++calls; });
    center.addObserver(&other, "Undo", [&](const Notification&) { ++calls; });

    center.removeObserver(&owner);
    center.post("Undo");
    center.post("Save");
    // Only the other owner's Undo handler runs; all three of the removed owner's names are gone.
    EXPECT_EQ(calls, 1);
    // observerCount takes an owner here and a name in the later tests.
    EXPECT_EQ(center.observerCount(&owner), 0);
}

TEST(NotificationCenter, RemovesOneNameOnly) {
    NotificationCenter center;
    QObject owner;
    QStringList calls;
    center.addObserver(&owner, "Undo", [&](const Notification&) { calls << "undo"; });
    center.addObserver(&owner, "Save", [&](const Notification&) { calls << "save"; });
    center.removeObserver(&owner, "Undo");
    center.post("Undo");
    center.post("Save");
    EXPECT_EQ(calls, QStringList{"save"});
}

TEST(NotificationCenter, ForgetsAnOwnerWhenItIsDestroyed) {
    NotificationCenter center;
    int calls = 0;
    {
        QObject owner;
        center.addObserver(&owner, "Undo", [&](const Notification&) { ++calls; });
        EXPECT_EQ(center.observerCount("Undo"), 1);
    }
    // Destroying the owner drops its handler without any call to removeObserver.
    EXPECT_EQ(center.observerCount("Undo"), 0);
    center.post("Undo");
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, SkipsAnObserverDestroyedEarlierInTheSamePost) {
    NotificationCenter center;
    QStringList calls;
    QObject first;
    auto second = std::make_unique<QObject>();
    center.addObserver(&first, "Erase", [&](const Notification&) {
        calls << "first";
        // second was registered when the post began but is destroyed before its turn, so its
        // handler must not run.
        second.reset();
    });
    center.addObserver(second.get(), "Erase", [&](const Notification&) { calls << "second"; });
    center.post("Erase");
    EXPECT_EQ(calls, QStringList{"first"});
}

TEST(NotificationCenter, ObserverMayDestroyItselfInItsHandler) {
    NotificationCenter center;
    QStringList calls;
    auto self = std::make_unique<QObject>();
    QObject after;
    center.addObserver(self.get(), "Undo", [&](const Notification&) {
        self.reset();  // the handler's captures must stay valid to the end of the call
        calls << "self";
    });
    center.addObserver(&after, "Undo", [&](const Notification&) { calls << "after"; });
    center.post("Undo");
    // The second post finds only after, since self was destroyed in the first.
    center.post("Undo");
    EXPECT_EQ(calls, (QStringList{"self", "after", "after"}));
}

TEST(NotificationCenter, ObserverAddedDuringAPostWaitsForTheNextOne) {
    NotificationCenter center;
    QObject owner;
    int late = 0;
    center.addObserver(&owner, "Save", [&](const Notification&) {
        // Each call adds one more handler. The first post adds one that does not run yet; the
        // second post runs it once and adds another, so late is 1.
        center.addObserver(&owner, "Save", [&](const Notification&) { ++late; });
    });
    center.post("Save");
    EXPECT_EQ(late, 0);
    center.post("Save");
    EXPECT_EQ(late, 1);
}

TEST(NotificationCenter, RemovalDuringAPostStopsLaterDeliveries) {
    NotificationCenter center;
    QObject a, b;
    QStringList calls;
    center.addObserver(&a, "Undo", [&](const Notification&) {
        calls << "a";
        // b's handler comes later in the same post, and removing b here keeps it from running.
        center.removeObserver(&b);
    });
    center.addObserver(&b, "Undo", [&](const Notification&) { calls << "b"; });
    center.post("Undo");
    EXPECT_EQ(calls, QStringList{"a"});
}

TEST(NotificationCenter, PostFromAWorkerThreadIsDeliveredOnTheMainThread) {
    NotificationCenter center;
    QObject owner;
    QThread* deliveredOn = nullptr;
    center.addObserver(&owner, "PhotoShared", [&](const Notification&) { deliveredOn = QThread::currentThread(); });
    std::unique_ptr<QThread> worker(QThread::create([&] { center.post("PhotoShared"); }));
    worker->start();
    worker->wait();
    // wait() returns after the worker's post, but delivery is queued for the main thread's event
    // loop, so nothing has run yet.
    EXPECT_EQ(deliveredOn, nullptr);  // queued, not run on the worker
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

}  // namespace
