/*
 * Tests that the app shell turns Qt application-state changes into notifications on its services'
 * centre, and that quitting also gets the persistor to save. The fixture registers one observer
 * for two notifications and counts each post. Each test builds a LumaveilApp on those services and
 * calls its state methods directly, so no real window or event loop is involved.
 */
#include "shell/LumaveilApp.h"

#include "platform/ApplicationNotifications.h"
#include "platform/NotificationCenter.h"
#include "platform/SceneNotifications.h"
#include "services/Persistor.h"
#include "support/TestPaths.h"
#include "support/TestServices.h"

#include <gtest/gtest.h>

namespace {

using lumaveil::LumaveilApp;

class AppLifecycleTest : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        // Each background notification bumps posts, so a test can see exactly how many times the
        // foreground was left.
        services.notifications.addObserver(&observer,
                                           QString::fromLatin1(platform::sceneDidEnterBackgroundNotification),
                                           [this](const platform::Notification&) { ++posts; });
        // Each activation bumps activations, counted apart from the background posts.
        services.notifications.addObserver(&observer,
                                           QString::fromLatin1(platform::didBecomeActiveNotification),
                                           [this](const platform::Notification&) { ++activations; });
    }
    // The centre is the library's default too: the persistor listens there.
    testsupport::TestServices services{*defaults, testsupport::TestServices::Reach::library};
    // Owner object for both registrations; the handlers write into this fixture's counters.
    QObject observer;
    int posts = 0;
    int activations = 0;
};

TEST_F(AppLifecycleTest, LeavingTheForegroundPostsTheBackgroundNotificationOnce) {
    LumaveilApp app(services.get());
    // Each step gives the running total of posts after that state. Inactive before any activation
    // posts nothing. Active then Inactive posts once. Hidden right after that stays at 1, because
    // the foreground was already left. Active then Suspended reaches 2.
    const struct {
        Qt::ApplicationState state;
        int posts;
    } steps[] = {
        {Qt::ApplicationInactive, 0},  // never active yet
        {Qt::ApplicationActive, 0},   {Qt::ApplicationInactive, 1},  {Qt::ApplicationHidden, 1},
        {Qt::ApplicationActive, 1},   {Qt::ApplicationSuspended, 2},
    };
    for (const auto& step : steps) {
        app.applicationStateChanged(step.state);
        // The state is streamed so a failure names the step that went wrong.
        EXPECT_EQ(posts, step.posts) << int(step.state);
    }
    // Two activations, one for each Active step in the table.
    EXPECT_EQ(activations, 2);
}

TEST_F(AppLifecycleTest, QuittingSavesPersistedValues) {
    platform::ObjectStore::Options options;
    options.directory = root.path();
    options.folder = QStringLiteral("Persisted");
    // The persistor stores its items in a folder under the test's root; the item "last" always
    // yields "kept".
    quaystone::Persistor persistor(options);
    persistor.registerItem(
        quaystone::Persistor::Item("last", [] { return std::optional<QByteArray>("kept"); }));

    LumaveilApp app(services.get());
    // Quitting counts as leaving the foreground once, which is what the persistor reacts to.
    app.applicationWillQuit();
    EXPECT_EQ(posts, 1);
    // A second store built from the same options reads the value back, so it must have been
    // written to the folder.
    EXPECT_EQ(platform::ObjectStore(options).loadData("last"), "kept");
}

}  // namespace
