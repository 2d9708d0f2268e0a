/*
 * Tests Persistor against an ObjectStore kept under the test root. Each item is registered with a
 * key, an optional save closure and an optional restore closure. Registering restores the item at
 * once from an existing entry. Saving happens on the scene background notification or on saveAll,
 * in registration order. The tests also cover typed Settings items, a write failure injected
 * through CheckedFile's fault hook, invalid keys and folders, dropping the observer on
 * destruction, and app group containers.
 */
#include "services/Persistor.h"

#include "platform/CheckedFile.h"
#include "platform/Console.h"
#include "platform/NotificationCenter.h"
#include "platform/SceneNotifications.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace {

using quaystone::Persistor;

struct Settings {
    QString theme;
    int volume = 0;
    // Pairs each JSON key with the member it maps to, one entry per field.
    static constexpr auto jsonFields() {
        return std::make_tuple(quaystone::jsonField("theme", &Settings::theme),
                               quaystone::jsonField("volume", &Settings::volume));
    }
};

class PersistorTest : public testsupport::TestPaths {
protected:
    // Every Persistor in these tests points at the same Persisted folder under the test root, so a
    // second instance sees what the first one saved.
    platform::ObjectStore::Options options() const {
        platform::ObjectStore::Options o;
        o.directory = root.path();
        o.folder = QStringLiteral("Persisted");
        return o;
    }
    // Expects each item to be stored as a file named by its key inside the folder from options().
    QString entryPath(const QString& key) const { return root.path() + "/Persisted/" + key; }
    // Posting on the default center reaches every live Persistor, which is what triggers a save.
    void postBackground() {
        platform::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(platform::sceneDidEnterBackgroundNotification));
    }
};

TEST_F(PersistorTest, RestoresOnRegisterAndSavesOnTheBackgroundNotification) {
    std::optional<Settings> settings = Settings{"dark", 7};
    {
        Persistor persistor(options());
        persistor.registerItem(Persistor::Item::typed<Settings>(
            "settings", [&] { return settings; }, [](std::optional<Settings>) {}));
        // Registering alone writes nothing; only the notification does.
        EXPECT_FALSE(QFileInfo::exists(entryPath("settings")));
        postBackground();
        EXPECT_TRUE(QFileInfo::exists(entryPath("settings")));
    }

    std::vector<std::optional<Settings>> restored;
    // A fresh Persistor restores the saved value during registerItem, before any notification.
    Persistor later(options());
    later.registerItem(Persistor::Item::typed<Settings>(
        "settings", [] { return std::optional<Settings>(); },
        [&](std::optional<Settings> s) { restored.push_back(s); }));
    ASSERT_EQ(restored.size(), 1u);
    ASSERT_TRUE(restored[0]);
    EXPECT_EQ(restored[0]->theme, "dark");
    EXPECT_EQ(restored[0]->volume, 7);
    EXPECT_EQ(later.loadObject<Settings>("settings")->volume, 7);
    // The bytes under "settings" don't decode as an int, and a key with no entry gives nothing, so
    // loadObject returns an empty optional in both cases.
    EXPECT_FALSE(later.loadObject<int>("settings").has_value());
    EXPECT_FALSE(later.loadObject<Settings>("missing").has_value());
}

TEST_F(PersistorTest, AFullDiskKeepsTheLastSavedValueAndSaysWhy) {
    std::optional<Settings> settings = Settings{"dark", 7};
    Persistor persistor(options());
    persistor.registerItem(Persistor::Item::typed<Settings>(
        "settings", [&] { return settings; }, [](std::optional<Settings>) {}));
    postBackground();
    QFile entry(entryPath("settings"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray saved = entry.readAll();
    entry.close();

    settings = Settings{"light", 3};
    // The hook returns an errno for a step, or 0 to let it run. Here only the write step fails,
    // with ENOSPC.
    platform::CheckedFile::setFaultHook([](platform::CheckedFile::Step step, const QString&) {
        return step == platform::CheckedFile::Step::write ? ENOSPC : 0;
    });
    platform::ConsoleCapture console;
    postBackground();
    // The hook is cleared before the checks so a failing expectation can't leave it set for later
    // tests.
    platform::CheckedFile::setFaultHook({});
    EXPECT_TRUE(console.contains(QStringLiteral("Error saving \"settings\": ") + std::strerror(ENOSPC)))
        << console.lines().join('\n').toStdString();
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The entry still holds the bytes of the first save, not a partly written "light" value.
    EXPECT_EQ(entry.readAll(), saved);
}

TEST_F(PersistorTest, ItemsWithNothingToSaveAreSkippedAndKeepTheirEntry) {
    Persistor persistor(options());
    // saveData takes the bytes first and the key second: this stores "kept" under "quiet".
    persistor.storage()->saveData("kept", "quiet");
    int fromDataCalls = 0;
    // An empty save closure means this item is never written, but its restore closure still runs
    // on registration.
    persistor.registerItem(Persistor::Item("quiet", {}, [&](const QByteArray& b) {
        ++fromDataCalls;
        EXPECT_EQ(b, "kept");
    }));
    persistor.registerItem(Persistor::Item("plain"));
    persistor.registerItem(Persistor::Item("loud", [] { return std::optional<QByteArray>("noise"); }));
    // Only "quiet" had an entry and a restore closure, so exactly one restore call happens.
    EXPECT_EQ(fromDataCalls, 1);
    persistor.saveAll();

    platform::ObjectStore reopened(options());
    EXPECT_EQ(reopened.loadData("quiet"), "kept");
    EXPECT_EQ(reopened.loadData("loud"), "noise");
    // "plain" has no save closure, so saveAll creates no entry for it.
    EXPECT_FALSE(reopened.exists("plain"));
}

TEST_F(PersistorTest, ATypedItemHearsNothingForUnreadableBytes) {
    platform::ObjectStore(options()).saveData("{not json", "settings");
    std::vector<std::optional<Settings>> calls;
    Persistor persistor(options());
    persistor.registerItem(Persistor::Item::typed<Settings>(
        "settings", [] { return std::optional<Settings>(); },
        [&](std::optional<Settings> s) { calls.push_back(s); }));
    // Bytes that aren't valid JSON still reach the restore closure, but as an empty optional.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].has_value());

    // A missing entry calls nothing at all.
    persistor.registerItem(Persistor::Item::typed<Settings>(
        "absent", [] { return std::optional<Settings>(); },
        [&](std::optional<Settings> s) { calls.push_back(s); }));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(PersistorTest, SavesInRegistrationOrderTheLaterItemLast) {
    Persistor persistor(options());
    persistor.registerItem(Persistor::Item("k", [] { return std::optional<QByteArray>("first"); }));
    persistor.registerItem(Persistor::Item("k", [] { return std::optional<QByteArray>("second"); }));
    // A key containing a slash is dropped, and items registered after it are still saved.
    persistor.registerItem(Persistor::Item("bad/key", [] { return std::optional<QByteArray>("dropped"); }));
    persistor.registerItem(Persistor::Item("after", [] { return std::optional<QByteArray>("saved"); }));
    persistor.saveAll();
    platform::ObjectStore reopened(options());
    // Both "k" items are saved in order, so the later one overwrites the first.
    EXPECT_EQ(reopened.loadData("k"), "second");
    EXPECT_EQ(reopened.loadData("after"), "saved");
}

TEST_F(PersistorTest, WithoutAStoreItIsInert) {
    platform::ObjectStore::Options bad = options();
    // A folder that climbs out of the directory is refused, which leaves the Persistor without a
    // store.
    bad.folder = QStringLiteral("../outside");
    Persistor persistor(bad);
    EXPECT_EQ(persistor.storage(), nullptr);
    int calls = 0;
    persistor.registerItem(Persistor::Item("k", [&] {
        ++calls;
        return std::optional<QByteArray>("x");
    }));
    // Without a store, registerItem keeps nothing, so the notification has no save closure to
    // call.
    EXPECT_TRUE(persistor.items().empty());
    postBackground();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(persistor.loadObject<int>("k").has_value());
}

TEST_F(PersistorTest, AReleasedPersistorNoLongerListens) {
    auto persistor = std::make_unique<Persistor>(options());
    const QString name = QString::fromLatin1(platform::sceneDidEnterBackgroundNotification);
    const int listening = platform::NotificationCenter::defaultCenter().observerCount(name);
    persistor.reset();
    // Destroying the Persistor removes exactly one observer from the background notification.
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(name), listening - 1);
    postBackground();  // must not reach the released one
}

TEST_F(PersistorTest, AGroupContainerReplacesTheBase) {
    quaystone::AppGroup::setEntitledIdentifiers({"group.shared"});
    Persistor inGroup("Values", quaystone::AppGroup::named("shared"));
    ASSERT_NE(inGroup.storage(), nullptr);
    // An entitled group name resolves to that group's container under the test root.
    EXPECT_EQ(inGroup.storage()->directory(), root.path() + "/app-groups/group.shared/Values");
    Persistor withoutGroup("Values", quaystone::AppGroup::named("unlisted"));
    ASSERT_NE(withoutGroup.storage(), nullptr);
    // An unentitled group falls back to the ApplicationSupport base.
    EXPECT_EQ(withoutGroup.storage()->directory(), root.path() + "/ApplicationSupport/Values");
    // Restores the default entitled list so later tests see the usual groups.
    quaystone::AppGroup::setEntitledIdentifiers({platform::Paths::appGroupIdentifier()});
}

}  // namespace
