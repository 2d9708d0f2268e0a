/*
 * Talks to the notification server over D-Bus with asynchronous calls. Each call gets a watcher
 * whose finished handler reads the reply, schedules the watcher's deletion and reports to the
 * caller. Ids returned by Notify are kept in sentIds_, and the ActionInvoked signal subscribed in
 * the constructor is passed on only for those ids.
 */
#include "DesktopNotifications.h"

#include "AppIdentity.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace platform {

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    // With the service name given, QtDBus delivers the signal only from that name's current owner.
    bus_.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
}

void DesktopNotifications::requestAuthorization(std::function<void(bool, const QString&)> completion) {
    if (!bus_.isConnected()) {
        const QString error = bus_.lastError().message().isEmpty() ? QStringLiteral("no session bus")
                                                                  : bus_.lastError().message();
        // Queued so the completion runs after this call returns, just as it does on the
        // asynchronous path.
        QMetaObject::invokeMethod(this, [completion, error] { completion(false, error); }, Qt::QueuedConnection);
        return;
    }
    const QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetServerInformation"));
    // Any non-error reply within 5000 ms counts as granted.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [completion](QDBusPendingCallWatcher* w) {
        const QDBusMessage reply = w->reply();
        w->deleteLater();
        if (reply.type() == QDBusMessage::ErrorMessage) {
            completion(false, reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
            return;
        }
        completion(true, QString());
    });
}

void DesktopNotifications::notify(const QString& summary, const QString& body, std::function<void(uint)> sent) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    const AppIdentity app = AppIdentity::current();
    // Notify takes, in order: application name, replaced id (0 for a new one), icon (here the
    // app's name), summary, body, pairs of action key and label, hints, and a timeout, where -1
    // leaves the timeout to the server.
    call << app.displayName << uint(0) << app.name << summary << body
         << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << QVariantMap() << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, sent](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<uint> reply = *w;
        w->deleteLater();
        // A failed or invalid reply is reported as 0 and is never recorded.
        const uint id = reply.isValid() ? reply.value() : 0;
        if (id != 0) sentIds_.insert(id);
        if (sent) sent(id);
    });
}

void DesktopNotifications::onActionInvoked(uint id, const QString& actionKey) {
    if (!sentIds_.contains(id)) return;
    emit activated(id, actionKey);
}

}  // namespace platform
