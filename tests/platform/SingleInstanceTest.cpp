/*
 * Tests SingleInstance, which lets the first launch own a local socket and has later launches
 * forward their links to it. The fixture's primary() claims the socket with no links and records
 * every messageReceived. Peers speak the wire format built by frame(): a length-prefixed text,
 * each answered by one answer byte. The tests cover a busy owner, an owner whose process is gone,
 * the per-connection frame allowance, the cap on open peers and oversized links, checking outcomes
 * through isPrimary, the received list and console lines caught by ConsoleCapture.
 */
#include "platform/Console.h"
#include "platform/SingleInstance.h"

#include <QDataStream>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::SingleInstance;

// QDataStream writes the quint32 length big-endian by default, so a frame is four length bytes
// followed by the raw text.
QByteArray frame(const QByteArray& text) {
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream << quint32(text.size());
    return out + text;
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("instance.sock");
    }

    // The running copy, listening.
    std::unique_ptr<SingleInstance> primary() {
        auto instance = std::make_unique<SingleInstance>(path);
        // An empty link list with a 200 ms wait; true here means this instance now owns the
        // socket.
        EXPECT_TRUE(instance->claimOrForward({}, 200));
        EXPECT_TRUE(instance->isPrimary());
        QObject::connect(instance.get(), &SingleInstance::messageReceived,
                         [this](const QString& message) { received.append(message); });
        return instance;
    }

    // A launch's end of the socket, connected.
    bool connectPeer(QLocalSocket& peer) const {
        peer.connectToServer(path);
        return peer.waitForConnected(1000);
    }

    QTemporaryDir dir;
    QString path;
    QStringList received;
};

// The running window is busy (here: this very thread is, so it can't answer while the launch waits).
// Slow is not gone: the socket stays the window's, and the links reach it once it is free.
TEST_F(SingleInstanceTest, ASlowRunningWindowKeepsItsSocketAndGetsTheLinksWhenFree) {
    auto running = primary();
    platform::ConsoleCapture console;
    QStringList links;
    // Two more links than one connection may carry, so all of them arriving shows that the cap
    // does not lose links.
    for (int i = 0; i < SingleInstance::maxFramesPerConnection + 2; ++i) links << QString("lumaveil://open?n=%1").arg(i);
    SingleInstance later(path);
    // The running copy shares this thread and can't reply during the 300 ms wait, yet the launch
    // must not take over.
    EXPECT_FALSE(later.claimOrForward(links, 300));
    EXPECT_FALSE(later.isPrimary());
    EXPECT_TRUE(console.contains("DEBUG: The running window is busy; it takes the links when it is free"));
    // qWaitFor spins the event loop, which frees the running copy to accept and handle the queued
    // links.
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == links.size(); }, 5000));
    EXPECT_EQ(received, links);
    EXPECT_TRUE(running->isPrimary());
}

// A copy whose process is gone, while a child it left behind still holds the listening socket (so
// connections are taken but never answered), is replaced.
TEST_F(SingleInstanceTest, ASocketWhoseListenerProcessIsGoneIsTakenOver) {
    int pipeEnds[2];
    // The pipe's only role is to keep the heir alive until the test closes the write end.
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const QByteArray native = QFile::encodeName(path);
    // Only async-signal-safe calls after fork: this process has threads.
    const pid_t listener = ::fork();
    ASSERT_GE(listener, 0);
    if (listener == 0) {
        // The child binds and listens on the socket path directly, so a connection is accepted by
        // the kernel but nobody ever answers it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0)
            ::_exit(1);
        // The heir inherits the listening descriptor and keeps it open after its parent exits.
        const pid_t heir = ::fork();
        if (heir == 0) {
            ::close(pipeEnds[1]);
            char byte;
            // read returns 0 once every write end is closed; only an error repeats the loop.
            while (::read(pipeEnds[0], &byte, 1) < 0) {
            }
            ::_exit(0);  // holds the socket until the test closes the pipe
        }
        ::_exit(heir > 0 ? 0 : 1);
    }
    ::close(pipeEnds[0]);
    int status = 0;
    // Reaping the listener makes its pid truly gone before the takeover is tried.
    ASSERT_EQ(::waitpid(listener, &status, 0), listener);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    platform::ConsoleCapture console;
    SingleInstance later(path);
    // True means the launch found the listener's process gone and claimed the socket for itself.
    EXPECT_TRUE(later.claimOrForward({"lumaveil://open"}, 300));
    ::close(pipeEnds[1]);  // the heir may go
    EXPECT_TRUE(later.isPrimary());
    EXPECT_TRUE(console.contains("DEBUG: The running window is gone; starting on its own"));

    // The socket name is the new copy's now.
    QLocalSocket probe;
    probe.connectToServer(path);
    ASSERT_TRUE(probe.waitForConnected(1000));
    // A frame sent by hand must be answered by the new owner, proving the name was rebound to it.
    probe.write(frame("lumaveil://open"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.bytesAvailable() > 0 || probe.waitForReadyRead(10); }, 5000));
    // Exactly one answer byte for one frame.
    EXPECT_EQ(probe.readAll(), QByteArray(1, SingleInstance::answer));
}

TEST_F(SingleInstanceTest, OnlyAProcessKnownGoneLosesItsSocket) {
    auto running = primary();
    SingleInstance later(path);
    qint64 asked = 0;
    // processExists is replaced so the test decides whether the listener still lives and can see
    // which pid was asked about.
    later.processExists = [&](qint64 pid) {
        asked = pid;
        return true;
    };
    // With the process said to exist, the launch forwards and stays secondary, though nothing in
    // this thread answers.
    EXPECT_FALSE(later.claimOrForward({"lumaveil://open"}, 200));
    // The running copy lives in this test process, so the pid taken from the peer credentials must
    // be ours.
    EXPECT_EQ(asked, qint64(::getpid())) << "the listener's own process, from the socket's credentials";
    SingleInstance third(path);
    // Told the same listener is gone, the third instance takes over even though the listener is
    // still here.
    third.processExists = [](qint64) { return false; };
    EXPECT_TRUE(third.claimOrForward({"lumaveil://open"}, 200));
    EXPECT_TRUE(third.isPrimary());
}

// Handling a link may be slow; the launch that sent it has its answers before any handling starts.
TEST_F(SingleInstanceTest, EveryFrameIsAnsweredBeforeAnyMessageIsHandled) {
    auto running = primary();
    QLocalSocket peer;
    ASSERT_TRUE(connectPeer(peer));
    QByteArray answersWhenHandled;
    bool handled = false;
    // The first handler call reads the answers while handling is under way, so they must already
    // have been written.
    QObject::connect(running.get(), &SingleInstance::messageReceived, [&](const QString&) {
        if (handled) return;
        handled = true;
        while (answersWhenHandled.size() < 2 && peer.waitForReadyRead(1000)) answersWhenHandled += peer.readAll();
    });
    peer.write(frame("lumaveil://open") + frame("lumaveil://shared-image?category=Markup"));
    peer.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled; }, 5000));
    EXPECT_EQ(answersWhenHandled, QByteArray(2, SingleInstance::answer));
}

TEST_F(SingleInstanceTest, EachMessageIsAnsweredAndAnEmptyOneIsOnlyAnswered) {
    auto running = primary();
    QLocalSocket peer;
    ASSERT_TRUE(connectPeer(peer));
    // The empty middle frame still gets an answer but raises no message.
    peer.write(frame("lumaveil://open") + frame("") + frame("lumaveil://shared-image?category=Markup"));
    QByteArray answers;
    // readAll is gathered over several turns, since answers may arrive in pieces.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (answers += peer.readAll()).size() >= 3; }, 5000));
    EXPECT_EQ(answers, QByteArray(3, SingleInstance::answer));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 5000));
    EXPECT_EQ(received, (QStringList{"lumaveil://open", "lumaveil://shared-image?category=Markup"}));
}

TEST_F(SingleInstanceTest, AConnectionIsCutAfterItsFrameAllowance) {
    auto running = primary();
    QLocalSocket peer;
    ASSERT_TRUE(connectPeer(peer));
    QByteArray flood;
    // Ten frames past the allowance, sent in one write.
    for (int i = 0; i < SingleInstance::maxFramesPerConnection + 10; ++i) flood += frame("lumaveil://open");
    peer.write(flood);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }, 5000));
    QTest::qWait(50);  // messages are handled after the answers, on a later turn of the loop
    // Exactly the allowance is delivered; frames after it are dropped along with the connection.
    EXPECT_EQ(received.size(), SingleInstance::maxFramesPerConnection);
}

TEST_F(SingleInstanceTest, OnlyAFewPeersAreHeardAtOnce) {
    auto running = primary();
    platform::ConsoleCapture console;
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    // The <= makes one peer more than the cap.
    for (int i = 0; i <= SingleInstance::maxOpenPeers; ++i) {
        peers.push_back(std::make_unique<QLocalSocket>());
        peers.back()->connectToServer(path);
        ASSERT_TRUE(peers.back()->waitForConnected(1000));
        // The pause lets the running copy accept peers one by one, so the last one is the extra.
        QTest::qWait(20);  // let the running copy take each in turn
    }
    QLocalSocket* extra = peers.back().get();
    ASSERT_TRUE(QTest::qWaitFor([&] { return extra->state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(console.contains("DEBUG: Too many launches at once; one turned away"));
    // The peers within the cap stay connected; only the surplus one is closed.
    for (int i = 0; i < SingleInstance::maxOpenPeers; ++i)
        EXPECT_EQ(peers[size_t(i)]->state(), QLocalSocket::ConnectedState) << i;

    // A peer that leaves frees its place.
    peers.front()->abort();
    // The freed place lets a new peer through, seen by its message being received.
    peers.front().reset();
    QTest::qWait(50);
    QLocalSocket next;
    next.connectToServer(path);
    ASSERT_TRUE(next.waitForConnected(1000));
    next.write(frame("lumaveil://open"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 5000));
}

TEST_F(SingleInstanceTest, ALinkTooLongToSendIsSaidOnTheConsole) {
    platform::ConsoleCapture console;
    SingleInstance launch(path);
    // With no running copy the launch starts on its own, and the link one byte over the cap is
    // still reported on the console.
    EXPECT_TRUE(launch.claimOrForward({QString(SingleInstance::maxMessageBytes + 1, 'x')}, 200));
    EXPECT_TRUE(console.contains(QString("DEBUG: A link of %1 bytes is too long to hand to the running window; dropped")
                                     .arg(SingleInstance::maxMessageBytes + 1)));
}

}  // namespace
