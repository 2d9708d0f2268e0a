#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

namespace platform {

// Desktop notifications through the freedesktop Notifications service on the session bus.
// The desktop has no permission to ask for: "authorised" means a notification server answers.
// Clicks are taken only from the service's current owner and only for notifications sent from here.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");

    explicit DesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Answers later on this object's thread: whether a server is there, and why not.
    void requestAuthorization(std::function<void(bool granted, const QString& error)> completion);

    // Sends a notification with a default action; `sent` gets its id (0 when it failed).
    void notify(const QString& summary, const QString& body, std::function<void(uint id)> sent = {});

signals:
    // The user clicked a notification of ours.
    void activated(uint id, const QString& actionKey);

private slots:
    void onActionInvoked(uint id, const QString& actionKey);

private:
    QDBusConnection bus_;
    QSet<uint> sentIds_;
};

}  // namespace platform
