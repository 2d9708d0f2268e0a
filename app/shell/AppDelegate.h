#pragma once

#include "platform/DesktopNotifications.h"
#include "tools/AppServices.h"

#include <QObject>
#include <QPointer>

namespace lumaveil {

// Launch-time duties and notification clicks. A click brings the intake check 0.5 s later.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate(platform::DesktopNotifications* notifications, const AppServices& services,
                QObject* parent = nullptr);

    // Asks for notification permission; the answer is only logged.
    void didFinishLaunching();

    void didReceiveNotificationResponse(uint identifier, const QString& actionIdentifier);

private:
    QPointer<platform::DesktopNotifications> notifications_;
    AppServices services_;
};

}  // namespace lumaveil
