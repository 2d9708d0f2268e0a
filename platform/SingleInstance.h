#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {

// One running copy per user. The first process listens on a user-only local socket in the runtime
// folder; a later one hands its messages (links) to it and exits. Only peers of the same user are
// heard, and only short framed messages, a few per connection from a few peers at a time. The running
// copy answers each message with one byte; a later launch that gets no answer in time (the running
// copy is stuck) says so and starts on its own, taking the socket over.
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

signals:
    void messageReceived(const QString& message);

private:
    enum class Forwarded { delivered, noListener, noAnswer };

    void onNewConnection();
    void readFrames(class QLocalSocket* socket);
    Forwarded forward(const QStringList& messages, int timeoutMs);
    Forwarded forwardBatch(const QStringList& messages, int timeoutMs);
    bool listen();

    QString socketPath_;
    QLocalServer* server_ = nullptr;
    int openPeers_ = 0;
};

}  // namespace platform
