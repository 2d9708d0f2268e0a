// Two real processes: the first keeps running, the second hands its link and file over and exits.
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class SecondLaunch : public ::testing::Test {
protected:
    // Every XDG directory points into the temporary home with owner-only permissions, which Qt
    // expects for the runtime directory, so config, data and the socket belong to this run alone.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString dir = home.filePath(name);
            QDir().mkpath(dir);
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(name, dir);
        }
        // The offscreen platform lets both processes run without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "lumaveil.debug.debug=true");  // the app's debug lines are read here
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus"));  // no desktop here
        // The socket path the app is expected to listen on; startFirst probes it to learn when the
        // first instance is ready.
        socketPath = home.filePath("XDG_RUNTIME_DIR") + "/lumaveil/instance.sock";
    }

    void TearDown() override {
        // The first process is killed only if it is still running, with up to 5 s for it to end.
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(5000);
        }
    }

    void startFirst() {
        first.setProcessEnvironment(env);
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(LUMAVEIL_BINARY, {});
        ASSERT_TRUE(first.waitForStarted(5000));
        QElapsedTimer timer;
        timer.start();
        bool listening = false;
        // Polls for up to 10 s, each try waiting 100 ms for a connection and pausing 20 ms before
        // the next; a successful connect means the server is listening.
        while (!listening && timer.elapsed() < 10000) {
            QLocalSocket probe;
            probe.connectToServer(socketPath);
            listening = probe.waitForConnected(100);
            if (!listening) QThread::msleep(20);
        }
        // On failure, the merged output of the first process is printed with the assertion.
        ASSERT_TRUE(listening) << first.readAll().toStdString();
    }

    // Waits until the first process has printed `line`, returning everything it printed.
    QString waitForOutput(const QString& line) {
        QElapsedTimer timer;
        timer.start();
        // output keeps growing across calls, so a later wait still sees lines read earlier and
        // returns everything printed so far.
        while (!output.contains(line) && timer.elapsed() < 10000) {
            first.waitForReadyRead(100);
            output += QString::fromUtf8(first.readAll());
        }
        return output;
    }

    QTemporaryDir home;
    QProcessEnvironment env;
    QString socketPath;
    QProcess first;
    QString output;
};

TEST_F(SecondLaunch, ForwardsALinkAndAFileThenExits) {
    {
        // Past the first-run onboarding, so the home screen is there to take the file.
        QDir().mkpath(home.filePath("XDG_CONFIG_HOME") + "/lumaveil");
        // The block ends before startFirst, so this preferences object is destroyed before the app
        // starts and reads the file from the temporary config home.
        platform::UserDefaults preferences(home.filePath("XDG_CONFIG_HOME") + "/lumaveil/preferences.cbor");
        preferences.set("onboarded", true);
    }
    startFirst();
    const QString picture = home.filePath("shot.png");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    // The second process gets a link and a file path, finds the first instance listening, hands
    // both over and exits with 0.
    second.start(LUMAVEIL_BINARY, {"lumaveil://shared-image?category=scan", picture});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAll().contains("Handed over to the running Lumaveil"));

    // The wait ends at the switch to annotate; the link lines checked below must already be in the
    // output by then.
    const QString seen = waitForOutput("DEBUG: Set category to: annotate");
    EXPECT_TRUE(seen.contains("DEBUG: handleIncomingURL called with: lumaveil://shared-image?category=scan")) << seen.toStdString();
    EXPECT_TRUE(seen.contains("DEBUG: Set category to: scan")) << seen.toStdString();
    EXPECT_TRUE(seen.contains("lumaveil://shared-image?category=Markup")) << seen.toStdString();
    EXPECT_FALSE(seen.contains(picture)) << "a file path never crosses the socket";

    // Brought forward, the running app takes the handed-over file into the editor.
    const QString taken = waitForOutput("Set shared image in state manager and switched to annotate category");
    EXPECT_TRUE(taken.contains("Successfully loaded shared image from container (size: (40, 30))")) << taken.toStdString();
    // No shared_image.jpg is left under the data home once the image has been taken.
    EXPECT_FALSE(QFile::exists(home.filePath("XDG_DATA_HOME") + "/lumaveil/group/shared_image.jpg"));
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SecondLaunch, AStaleSocketFileDoesNotStopAStart) {
    // An ordinary file sits where the socket goes; startFirst must still reach a listening server
    // at that path.
    QDir().mkpath(QFileInfo(socketPath).absolutePath());
    {
        QFile stale(socketPath);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    startFirst();  // it listens in spite of the leftover file
}

TEST_F(SecondLaunch, OversizedOrForeignMessagesAreIgnored) {
    startFirst();
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    ASSERT_TRUE(socket.waitForConnected(3000));
    // Each message is a 4-byte big-endian length followed by the bytes; a 300-byte text gets the
    // prefix 00 00 01 2C.
    auto frame = [](const QByteArray& text) {
        QByteArray out(4, '\0');
        const quint32 n = quint32(text.size());
        out[0] = char(n >> 24);
        out[1] = char(n >> 16);
        out[2] = char(n >> 8);
        out[3] = char(n);
        return out + text;
    };
    // The link with another scheme leaves no trace, while the lumaveil link after it on the same
    // connection is still handled.
    socket.write(frame("https://example.invalid/?category=scan"));
    socket.write(frame("lumaveil://shared-image?category=crop"));
    socket.flush();
    socket.waitForBytesWritten(3000);
    const QString seen = waitForOutput("DEBUG: Set category to: crop");
    EXPECT_TRUE(seen.contains("DEBUG: Set category to: crop"));
    EXPECT_FALSE(seen.contains("example.invalid"));

    QLocalSocket flood;
    flood.connectToServer(socketPath);
    ASSERT_TRUE(flood.waitForConnected(3000));
    // One byte over maxMessageBytes: the first instance closes this connection, which
    // waitForDisconnected sees, and it keeps running.
    flood.write(frame(QByteArray(platform::SingleInstance::maxMessageBytes + 1, 'x')));
    flood.flush();
    EXPECT_TRUE(flood.waitForDisconnected(3000));
    EXPECT_EQ(first.state(), QProcess::Running);
}

}  // namespace
