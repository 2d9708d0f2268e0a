// Runs on a private session bus (dbus-run-session) with a notification server of its own.
#include "platform/Console.h"
#include "platform/DesktopNotifications.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "shell/AppDelegate.h"
#include "support/TestServices.h"
#include "tools/ToolCommands.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace lumaveil;

// A stand-in for the desktop's notification server.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Notify hands out ids starting at 7 and adds one per call; because the start is nonzero, the
    // click test can wait for id != 0.
    uint nextId = 7;
    // The summary of every Notify call, in arrival order, for the tests to compare.
    QStringList summaries;

public slots:
    // QtDBus exports the non-const reference parameters as extra output arguments, after the
    // return value in the reply.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = "test";
        version = "1";
        specVersion = "1.2";
        return "fake";
    }
    QStringList GetCapabilities() { return {"actions", "body"}; }
    // Only the summary is recorded; the unnamed parameters are there so that the slot's signature
    // matches the incoming Notify call.
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString&, const QStringList&,
                const QVariantMap&, int) {
        summaries << summary;
        return nextId++;
    }
};

// Sends ActionInvoked for the given id and key over the chosen connection, so the test decides
// which bus name the signal comes from.
void emitActionInvoked(QDBusConnection& from, uint id, const QString& key) {
    QDBusMessage signal = QDBusMessage::createSignal(platform::DesktopNotifications::path,
                                                     platform::DesktopNotifications::service, "ActionInvoked");
    signal << id << key;
    ASSERT_TRUE(from.send(signal));
}

class Notifications : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "needs a session bus (dbus-run-session)";
    }
    void TearDown() override {
        // serverBus is set only when a test called startServer, but both named connections are
        // dropped every time, so the next test can connect under the same names.
        if (serverBus) {
            serverBus->unregisterService(platform::DesktopNotifications::service);
            serverBus->unregisterObject(platform::DesktopNotifications::path);
        }
        QDBusConnection::disconnectFromBus("server");
        QDBusConnection::disconnectFromBus("stranger");
    }

    void startServer() {
        // A separate named connection gives the server its own unique name on the session bus.
        serverBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "server"));
        // The object is exported before the well-known name is claimed, so any client that sees
        // the name can already reach the path.
        ASSERT_TRUE(serverBus->registerObject(platform::DesktopNotifications::path, &server,
                                              QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serverBus->registerService(platform::DesktopNotifications::service));
    }

    FakeNotificationServer server;
    std::unique_ptr<QDBusConnection> serverBus;
};

// Without startServer nobody owns the service name, so the request fails. The delegate logs
// granted false, then the error, then one line meant for the user, and nothing more.
TEST_F(Notifications, WithoutAServerPermissionIsLoggedAsNotGranted) {
    platform::DesktopNotifications notifications;
    testsupport::TestServices services;
    AppDelegate delegate(&notifications, services.get());
    platform::ConsoleCapture console;
    delegate.didFinishLaunching();
    // The permission answer arrives asynchronously; QTRY spins the event loop for up to 5 s until
    // the first line shows up.
    QTRY_VERIFY_WITH_TIMEOUT(console.contains("DEBUG: Notification permission granted: "), 5000);
    EXPECT_EQ(console.lines().value(0), "DEBUG: Notification permission granted: false");
    EXPECT_TRUE(console.lines().value(1).startsWith("DEBUG: Notification permission error: "));
    // The one line a user sees: information, not an error.
    EXPECT_TRUE(console.lines().value(2).startsWith("Desktop notifications are off: no notification server"));
    EXPECT_EQ(console.lines().size(), 3);
}

TEST_F(Notifications, WithAServerPermissionIsGranted) {
    startServer();
    platform::DesktopNotifications notifications;
    testsupport::TestServices services;
    AppDelegate delegate(&notifications, services.get());
    platform::ConsoleCapture console;
    delegate.didFinishLaunching();
    QTRY_VERIFY_WITH_TIMEOUT(console.contains("DEBUG: Notification permission granted: "), 5000);
    // With a server present the only line is the granted-true one; no error or notice follows.
    EXPECT_EQ(console.lines(), QStringList{"DEBUG: Notification permission granted: true"});
}

TEST_F(Notifications, AClickOnOurNotificationBringsTheIntakeCheckHalfASecondLater) {
    startServer();
    // The manual scheduler lets the half-second delay after the tap be stepped precisely.
    testsupport::TestServices services{testsupport::TestServices::Reach::library};
    platform::ManualScheduler& scheduler = services.scheduler;
    platform::DesktopNotifications notifications;
    AppDelegate delegate(&notifications, services.get());
    QObject observer;
    int posts = 0;
    // Counts posts of the check-clipboard notification on the services' notification center, which
    // the tap must trigger in the end.
    services.notifications.addObserver(&observer, ToolNotification::checkClipboardForSharedImage,
                                       [&](const platform::Notification&) { ++posts; });

    uint id = 0;
    // The callback receives the id the server returned, and notify completes asynchronously, hence
    // the wait on id != 0.
    notifications.notify("Image received", "Tap to open it", [&](uint sent) { id = sent; });
    QTRY_VERIFY_WITH_TIMEOUT(id != 0, 5000);
    EXPECT_EQ(server.summaries, QStringList{"Image received"});

    platform::ConsoleCapture console;
    // A stranger on the bus cannot fake a click, and ids we never sent are not ours.
    QDBusConnection stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stranger");
    // Right id, but sent from a connection that does not own the service name.
    emitActionInvoked(stranger, id, "default");
    // Right sender, but an id this client never received.
    emitActionInvoked(*serverBus, id + 100, "default");
    // A real 300 ms wait lets both signals arrive; an empty console then shows that both were
    // dropped.
    QTest::qWait(300);
    EXPECT_TRUE(console.lines().isEmpty());

    emitActionInvoked(*serverBus, id, "default");
    // Five lines make up the tap banner; the delayed post comes later, under the manual clock.
    QTRY_VERIFY_WITH_TIMEOUT(console.lines().size() >= 5, 5000);
    EXPECT_EQ(console.lines().mid(0, 5),
              (QStringList{"DEBUG: ==========================================", "DEBUG: 🔔 NOTIFICATION TAPPED!",
                           QString("DEBUG: Identifier: %1").arg(id), "DEBUG: Action: default",
                           "DEBUG: =========================================="}));
    // 0.49 s after the tap nothing has been posted; 0.01 s more reaches the 0.5 s delay, and
    // exactly one post follows.
    scheduler.advance(0.49);
    EXPECT_EQ(posts, 0);
    scheduler.advance(0.01);
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(console.contains("DEBUG: Posting CheckClipboardForSharedImage notification..."));
}

}  // namespace

#include "NotificationsTest.moc"
