/*
 * Passes launch and notification events on to the app's services. The constructor subscribes to
 * clicks on desktop notifications, and didFinishLaunching asks for permission and logs the answer.
 * A click is logged and, half a second later, becomes a request on the shared notification center
 * to check the clipboard for a shared image.
 */
#include "AppDelegate.h"

#include "tools/ToolCommands.h"
#include "platform/Console.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"

namespace lumaveil {

AppDelegate::AppDelegate(platform::DesktopNotifications* notifications, const AppServices& services,
                         QObject* parent)
    : QObject(parent), notifications_(notifications), services_(services) {
    // The notifications object is optional; without it no click is ever received.
    if (notifications_)
        connect(notifications_, &platform::DesktopNotifications::activated, this,
                &AppDelegate::didReceiveNotificationResponse);
}

void AppDelegate::didFinishLaunching() {
    // notifications_ is a QPointer, so it reads null both when none was given and when the object
    // has since been destroyed.
    if (!notifications_) return;
    notifications_->requestAuthorization([](bool granted, const QString& error) {
        platform::consoleLine(QStringLiteral("DEBUG: Notification permission granted: ") +
                              (granted ? QStringLiteral("true") : QStringLiteral("false")));
        // An empty error means the request was settled without trouble, so only the grant is
        // logged.
        if (error.isEmpty()) return;
        platform::consoleLine(QStringLiteral("DEBUG: Notification permission error: ") + error);
        // A desktop without a notification server is common and harmless: say so once, plainly.
        platform::consoleLine(QStringLiteral("Desktop notifications are off: no notification server (%1)").arg(error));
    });
}

void AppDelegate::didReceiveNotificationResponse(uint identifier, const QString& actionIdentifier) {
    const QString rule = QStringLiteral("DEBUG: ==========================================");
    platform::consoleLine(rule);
    platform::consoleLine(QStringLiteral("DEBUG: 🔔 NOTIFICATION TAPPED!"));
    platform::consoleLine(QStringLiteral("DEBUG: Identifier: %1").arg(identifier));
    platform::consoleLine(QStringLiteral("DEBUG: Action: ") + actionIdentifier);
    platform::consoleLine(rule);
    // The check is posted on the app's notification center rather than handled here, so whichever
    // part listens for it does the clipboard work.
    services_.scheduler.mainAfter(0.5, this, [this] {
        platform::consoleLine(QStringLiteral("DEBUG: Posting CheckClipboardForSharedImage notification..."));
        services_.notifications.post(ToolNotification::checkClipboardForSharedImage);
    });
}

}  // namespace lumaveil
