#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// One running copy per user. The first process listens on a user-only local socket in the runtime
// folder; a later one hands its messages (links) to it and exits. Only peers of the same user are
// heard, and only short framed messages, a few per connection from a few peers at a time. The running
// copy answers every frame it has with one byte each before it handles any of them, so its own slow
// work never delays an answer. A later launch that gets no answer in time leaves its messages queued
// on the socket for a running copy that is busy, and takes the socket over only when the process that
// listens on it (from the socket's peer credentials) no longer exists.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int maxMessageBytes = 4096;
    static constexpr int maxFramesPerConnection = 16;
    static constexpr int maxOpenPeers = 8;
    static constexpr char answer = '\x06';

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket in the runtime folder ("instance.sock"); empty when there is none.
    static QString defaultSocketPath();

    // Becomes the primary instance, or, when one is running, delivers `messages` to it.
    // Returns true when this process is now the primary.
    bool claimOrForward(const QStringList& messages, int timeoutMs = 2000);

    bool isPrimary() const { return server_ != nullptr; }

    // Whether a process still exists; a seam for tests.
    std::function<bool(qint64 pid)> processExists;

signals:
    void messageReceived(const QString& message);

private:
    enum class Forwarded { delivered, noListener, noAnswer };
    struct Attempt {
        Forwarded result = Forwarded::noListener;
        qint64 ownerPid = 0;  // the listener's process, when known
    };

    void onNewConnection();
    void readFrames(class QLocalSocket* socket);
    Attempt forward(const QStringList& messages, int timeoutMs);
    Attempt forwardBatch(const QStringList& messages, int timeoutMs);
    bool ownerIsGone(const Attempt& attempt) const;
    bool listen();

    QString socketPath_;
    QLocalServer* server_ = nullptr;
    int openPeers_ = 0;
};

}  // namespace platform
