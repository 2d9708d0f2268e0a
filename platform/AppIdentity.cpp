/*
 * Keeps the identity given by set() under a mutex; current() returns that copy, or until then one
 * built from the application's name.
 */
#include "AppIdentity.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

#include <optional>

namespace platform {
namespace {
QMutex identityMutex;
std::optional<AppIdentity> given;

AppIdentity fromApplication() {
    const QString name = QCoreApplication::applicationName().toLower();
    const QString display = QCoreApplication::applicationName();
    // For an application named "Editor" this gives display "Editor", name "editor" and identifier
    // "org.example.editor".
    return {display, name, QStringLiteral("org.example.") + name};
}
}  // namespace

AppIdentity AppIdentity::current() {
    QMutexLocker lock(&identityMutex);
    return given ? *given : fromApplication();
}

void AppIdentity::set(const AppIdentity& identity) {
    QMutexLocker lock(&identityMutex);
    given = identity;
}

}  // namespace platform
