#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {

// One running copy per user. The first process listens on a user-only local socket in the runtime
// folder; a later one hands its messages (links) to it and exits. Only peers of the same user are
// heard, and only short framed messages.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int maxMessageBytes = 4096;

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
    void onNewConnection();
    bool forward(const QStringList& messages, int timeoutMs);
    bool listen();

    QString socketPath_;
    QLocalServer* server_ = nullptr;
};

}  // namespace platform
