#include "SingleInstance.h"

#include "Console.h"
#include "Paths.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <optional>

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

bool defaultProcessExists(qint64 pid) {
    // Signal 0 only asks; a process of another user still exists (EPERM).
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

// The peer's process and user; for a connecting socket, the listener as it was at listen().
std::optional<ucred> peerCredentials(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const int fd = int(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return std::nullopt;
    return credentials;
}

bool peerIsSameUser(QLocalSocket* socket) {
    const auto credentials = peerCredentials(*socket);
    return credentials && credentials->uid == getuid();
}

QByteArray frame(const QString& message) {
    const QByteArray text = message.toUtf8();
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream << quint32(text.size());
    out.append(text);
    return out;
}

}  // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), processExists(defaultProcessExists), socketPath_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

QString SingleInstance::defaultSocketPath() {
    const auto runtime = Paths::runtimeDir();
    return runtime ? *runtime + QStringLiteral("/instance.sock") : QString();
}

bool SingleInstance::claimOrForward(const QStringList& messages, int timeoutMs) {
    if (socketPath_.isEmpty()) return true;  // nowhere to meet: run alone
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Attempt sent = forward(messages, timeoutMs);
        switch (sent.result) {
            case Forwarded::delivered:
                return false;
            case Forwarded::noAnswer:
                if (!ownerIsGone(sent)) {
                    // Busy, not gone: what was sent waits on the socket until the window is free.
                    consoleLine(QStringLiteral("DEBUG: The running window is busy; it takes the links when it is free"));
                    return false;
                }
                // A leftover process holds the socket, but the copy that listened is gone: take it over
                // (listen() removes the name it holds) and run here instead.
                consoleLine(QStringLiteral("DEBUG: The running window is gone; starting on its own"));
                QLocalServer::removeServer(socketPath_);
                if (!listen()) consoleLine(QStringLiteral("DEBUG: Could not take over the instance socket; running alone"));
                return true;
            case Forwarded::noListener:
                break;
        }
        if (listen()) return true;
        // Lost a start race: someone else is listening now; try to reach it again.
    }
    consoleLine(QStringLiteral("DEBUG: Could not reach or become the running instance; running alone"));
    return true;
}

bool SingleInstance::ownerIsGone(const Attempt& attempt) const {
    // Without the listener's identity it can't be known gone, and a live window must never lose its socket.
    return attempt.ownerPid > 0 && processExists && !processExists(attempt.ownerPid);
}

SingleInstance::Attempt SingleInstance::forward(const QStringList& messages, int timeoutMs) {
    QStringList sendable;
    for (const QString& message : messages) {
        if (message.toUtf8().size() > maxMessageBytes) {
            consoleLine(QStringLiteral("DEBUG: A link of %1 bytes is too long to hand to the running window; dropped")
                            .arg(message.toUtf8().size()));
            continue;
        }
        sendable.append(message);
    }
    // An empty message asks only for an answer, so a launch with nothing to hand over still learns whether
    // the running copy is alive.
    if (sendable.isEmpty()) sendable.append(QString());
    Attempt overall{Forwarded::delivered, 0};
    for (qsizetype first = 0; first < sendable.size(); first += maxFramesPerConnection) {
        const Attempt batch = forwardBatch(sendable.mid(first, maxFramesPerConnection), timeoutMs);
        if (batch.result == Forwarded::delivered) continue;
        if (first == 0 && batch.result == Forwarded::noListener) return batch;
        overall = {Forwarded::noAnswer, batch.ownerPid};
        // A busy window still gets the rest, queued behind the first batch; a gone one gets nothing more.
        if (ownerIsGone(batch)) return overall;
    }
    return overall;
}

SingleInstance::Attempt SingleInstance::forwardBatch(const QStringList& messages, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs)) return {Forwarded::noListener, 0};
    const auto listener = peerCredentials(socket);
    const qint64 owner = listener ? qint64(listener->pid) : 0;
    for (const QString& message : messages) socket.write(frame(message));
    socket.flush();
    QElapsedTimer timer;
    timer.start();
    auto remaining = [&] { return int(std::max<qint64>(0, timeoutMs - timer.elapsed())); };
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(remaining())) {
    }
    qsizetype answers = 0;
    while (answers < messages.size() && remaining() > 0 && socket.state() == QLocalSocket::ConnectedState) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(remaining())) break;
        answers += socket.readAll().count(answer);
    }
    if (answers < messages.size()) answers += socket.readAll().count(answer);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(std::max(remaining(), 100));
    return {answers >= messages.size() ? Forwarded::delivered : Forwarded::noAnswer, owner};
}

bool SingleInstance::listen() {
    const QString folder = QFileInfo(socketPath_).absolutePath();
    if (!Paths::ensurePrivateDir(folder)) return false;
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath_)) {
        // Nobody answered a moment ago, so a leftover socket file is stale.
        if (server->serverError() == QAbstractSocket::AddressInUseError && QLocalServer::removeServer(socketPath_) &&
            server->listen(socketPath_)) {
        } else {
            delete server;
            return false;
        }
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!peerIsSameUser(socket) || openPeers_ >= maxOpenPeers) {
            if (openPeers_ >= maxOpenPeers) consoleLine(QStringLiteral("DEBUG: Too many launches at once; one turned away"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++openPeers_;
        connect(socket, &QObject::destroyed, this, [this] { --openPeers_; });
        // A peer gets a short while to say its piece; then it is dropped.
        QTimer::singleShot(2000, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->setProperty("frames", 0);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrames(socket); });
    }
}

void SingleInstance::readFrames(QLocalSocket* socket) {
    // Every whole frame is answered, and the answers sent, before any message is handled: handling may
    // be slow (a picture to decode), and a launch waiting for its answer must not wait for that.
    QStringList messages;
    for (;;) {
        if (socket->bytesAvailable() < 4) break;
        QByteArray header = socket->peek(4);
        QDataStream stream(header);
        quint32 length = 0;
        stream >> length;
        const int frames = socket->property("frames").toInt() + 1;
        if (length > quint32(maxMessageBytes) || frames > maxFramesPerConnection) {
            socket->abort();
            break;
        }
        if (socket->bytesAvailable() < qint64(4 + length)) break;
        socket->setProperty("frames", frames);
        socket->read(4);
        const QString message = QString::fromUtf8(socket->read(length));
        socket->write(&answer, 1);
        if (!message.isEmpty()) messages.append(message);
    }
    if (socket->state() == QLocalSocket::ConnectedState) socket->flush();
    for (const QString& message : messages)
        QMetaObject::invokeMethod(this, [this, message] { emit messageReceived(message); }, Qt::QueuedConnection);
}

}  // namespace platform
