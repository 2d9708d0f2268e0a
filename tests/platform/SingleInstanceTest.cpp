#include "platform/Console.h"
#include "platform/SingleInstance.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::SingleInstance;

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
        EXPECT_TRUE(instance->claimOrForward({}, 200));
        EXPECT_TRUE(instance->isPrimary());
        QObject::connect(instance.get(), &SingleInstance::messageReceived,
                         [this](const QString& message) { received.append(message); });
        return instance;
    }

    QTemporaryDir dir;
    QString path;
    QStringList received;
};

// A copy that holds the socket but never answers (its window is stuck) no longer swallows later launches.
TEST_F(SingleInstanceTest, ALaunchThatGetsNoAnswerStartsOnItsOwn) {
    QLocalServer stuck;  // listens, but nothing here ever reads or answers
    ASSERT_TRUE(stuck.listen(path));
    platform::ConsoleCapture console;
    SingleInstance later(path);
    EXPECT_TRUE(later.claimOrForward({"lumaveil://open"}, 300));
    EXPECT_TRUE(later.isPrimary());
    EXPECT_TRUE(console.contains("DEBUG: The running window did not answer; starting on its own"));

    // The socket name is the new copy's now.
    QLocalSocket probe;
    probe.connectToServer(path);
    ASSERT_TRUE(probe.waitForConnected(1000));
    probe.write(frame("lumaveil://open"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.bytesAvailable() > 0 || probe.waitForReadyRead(10); }, 5000));
    EXPECT_EQ(probe.readAll(), QByteArray(1, SingleInstance::answer));
}

TEST_F(SingleInstanceTest, EachMessageIsAnsweredAndAnEmptyOneIsOnlyAnswered) {
    auto running = primary();
    QLocalSocket peer;
    peer.connectToServer(path);
    ASSERT_TRUE(peer.waitForConnected(1000));
    peer.write(frame("lumaveil://open") + frame("") + frame("lumaveil://shared-image?category=Markup"));
    QByteArray answers;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (answers += peer.readAll()).size() >= 3; }, 5000));
    EXPECT_EQ(answers, QByteArray(3, SingleInstance::answer));
    EXPECT_EQ(received, (QStringList{"lumaveil://open", "lumaveil://shared-image?category=Markup"}));
}

TEST_F(SingleInstanceTest, AConnectionIsCutAfterItsFrameAllowance) {
    auto running = primary();
    QLocalSocket peer;
    peer.connectToServer(path);
    ASSERT_TRUE(peer.waitForConnected(1000));
    QByteArray flood;
    for (int i = 0; i < SingleInstance::maxFramesPerConnection + 10; ++i) flood += frame("lumaveil://open");
    peer.write(flood);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(received.size(), SingleInstance::maxFramesPerConnection);
}

TEST_F(SingleInstanceTest, OnlyAFewPeersAreHeardAtOnce) {
    auto running = primary();
    platform::ConsoleCapture console;
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    for (int i = 0; i <= SingleInstance::maxOpenPeers; ++i) {
        peers.push_back(std::make_unique<QLocalSocket>());
        peers.back()->connectToServer(path);
        ASSERT_TRUE(peers.back()->waitForConnected(1000));
        QTest::qWait(20);  // let the running copy take each in turn
    }
    QLocalSocket* extra = peers.back().get();
    ASSERT_TRUE(QTest::qWaitFor([&] { return extra->state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(console.contains("DEBUG: Too many launches at once; one turned away"));
    for (int i = 0; i < SingleInstance::maxOpenPeers; ++i)
        EXPECT_EQ(peers[size_t(i)]->state(), QLocalSocket::ConnectedState) << i;

    // A peer that leaves frees its place.
    peers.front()->abort();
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
    EXPECT_TRUE(launch.claimOrForward({QString(SingleInstance::maxMessageBytes + 1, 'x')}, 200));
    EXPECT_TRUE(console.contains(QString("DEBUG: A link of %1 bytes is too long to hand to the running window; dropped")
                                     .arg(SingleInstance::maxMessageBytes + 1)));
}

}  // namespace
