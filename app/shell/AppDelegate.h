#pragma once

#include "platform/DesktopNotifications.h"

#include <QObject>
#include <QPointer>

namespace lumaveil {

// Launch-time duties and notification clicks. A click brings the intake check 0.5 s later.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(platform::DesktopNotifications* notifications, QObject* parent = nullptr);

    // Asks for notification permission; the answer is only logged.
    void didFinishLaunching();

    void didReceiveNotificationResponse(uint identifier, const QString& actionIdentifier);

private:
    QPointer<platform::DesktopNotifications> notifications_;
};

}  // namespace lumaveil
