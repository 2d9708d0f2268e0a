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

#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

bool peerIsSameUser(QLocalSocket* socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return credentials.uid == getuid();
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
    : QObject(parent), socketPath_(std::move(socketPath)) {}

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
        switch (forward(messages, timeoutMs)) {
            case Forwarded::delivered:
                return false;
            case Forwarded::noAnswer:
                // A copy that holds the socket but never answers would swallow every later launch: take the
                // socket over (listen() removes the name it holds) and run here instead.
                consoleLine(QStringLiteral("DEBUG: The running window did not answer; starting on its own"));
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

SingleInstance::Forwarded SingleInstance::forward(const QStringList& messages, int timeoutMs) {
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
    for (qsizetype first = 0; first < sendable.size(); first += maxFramesPerConnection) {
        const Forwarded result = forwardBatch(sendable.mid(first, maxFramesPerConnection), timeoutMs);
        if (result != Forwarded::delivered) return first == 0 ? result : Forwarded::noAnswer;
    }
    return Forwarded::delivered;
}

SingleInstance::Forwarded SingleInstance::forwardBatch(const QStringList& messages, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs)) return Forwarded::noListener;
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
    return answers >= messages.size() ? Forwarded::delivered : Forwarded::noAnswer;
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
    for (;;) {
        if (socket->bytesAvailable() < 4) return;
        QByteArray header = socket->peek(4);
        QDataStream stream(header);
        quint32 length = 0;
        stream >> length;
        const int frames = socket->property("frames").toInt() + 1;
        if (length > quint32(maxMessageBytes) || frames > maxFramesPerConnection) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < qint64(4 + length)) return;
        socket->setProperty("frames", frames);
        socket->read(4);
        const QString message = QString::fromUtf8(socket->read(length));
        socket->write(&answer, 1);
        if (!message.isEmpty()) emit messageReceived(message);
        // A handler may have closed the connection (or the server) meanwhile.
        if (socket->state() != QLocalSocket::ConnectedState) return;
    }
}

}  // namespace platform
