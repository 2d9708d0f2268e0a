#pragma once

#include <QString>

namespace platform {

// Who the app is, as the platform layer names it in shared places: the display name on saved files
// and notifications, the short name of its folders and log category, and its reverse-domain
// identifier. The app gives it once at start, before any folder or log line is used; the platform
// never spells the app's name itself. Until then the application's own name stands in.
struct AppIdentity {
    QString displayName;  // "Name": saved files, notifications
    QString name;         // "name": folders, the log category, the notification icon
    QString identifier;   // "org.example.name": folders in shared places

    static AppIdentity current();
    static void set(const AppIdentity& identity);
};

}  // namespace platform
