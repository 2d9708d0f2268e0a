#include "SingleInstance.h"

#include "Console.h"
#include "Paths.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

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
        if (forward(messages, timeoutMs)) return false;
        if (listen()) return true;
        // Lost a start race: someone else is listening now; try to reach it again.
    }
    consoleLine(QStringLiteral("DEBUG: Could not reach or become the running instance; running alone"));
    return true;
}

bool SingleInstance::forward(const QStringList& messages, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    for (const QString& message : messages) {
        const QByteArray bytes = frame(message);
        if (bytes.size() - 4 > maxMessageBytes) continue;
        socket.write(bytes);
    }
    socket.flush();
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(timeoutMs)) {
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    return true;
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
        if (!peerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A peer gets a short while to say its piece; then it is dropped.
        QTimer::singleShot(2000, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            for (;;) {
                if (socket->bytesAvailable() < 4) return;
                QByteArray header = socket->peek(4);
                QDataStream stream(header);
                quint32 length = 0;
                stream >> length;
                if (length > quint32(maxMessageBytes)) {
                    socket->abort();
                    return;
                }
                if (socket->bytesAvailable() < qint64(4 + length)) return;
                socket->read(4);
                const QString message = QString::fromUtf8(socket->read(length));
                emit messageReceived(message);
            }
        });
    }
}

}  // namespace platform
