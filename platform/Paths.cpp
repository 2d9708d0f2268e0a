/*
 * Resolves the app's folders in three layers, checked in order. First comes a per-location
 * override, which is either a path or nothing for "unavailable". Next is a test root, under which
 * each location becomes a named subfolder. Last are the platform's writable standard locations
 * with the app's name appended. All override state lives in one static, guarded by its own mutex
 * and locked only long enough to read or write. Unless AppGroup itself is overridden, the app's
 * own group container is derived each time as its identifier's folder inside AppGroups, so moving
 * AppGroups moves it too.
 */
#include "Paths.h"

#include "AppIdentity.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace platform {
namespace {
constexpr auto groupsFolder = "app-groups";

// A location present in byLocation with nothing means unavailable; a location absent from it falls
// through to the root and then the standard paths.
struct Overrides {
    QMutex mutex;
    QString root;
    QMap<Paths::Location, std::optional<QString>> byLocation;
    QString appIdentifier;  // empty: the identity's own
};

// A function-local static, so it is built once on first use, and its mutex exists before any
// caller locks it.
Overrides& overrides() {
    static Overrides o;
    return o;
}

// Consulted only under a test root. AppGroup has no subfolder of its own because its path is
// derived from AppGroups.
QString subfolderName(Paths::Location location) {
    switch (location) {
        case Paths::Location::Documents: return QStringLiteral("Documents");
        case Paths::Location::AppGroup: return {};  // derived from AppGroups
        case Paths::Location::Caches: return QStringLiteral("Caches");
        case Paths::Location::Config: return QStringLiteral("Config");
        case Paths::Location::Runtime: return QStringLiteral("Runtime");
        case Paths::Location::ApplicationSupport: return QStringLiteral("ApplicationSupport");
        case Paths::Location::AppGroups: return QString::fromLatin1(groupsFolder);
    }
    return {};
}

// Gives nothing when Qt reports no writable folder for the base. For example, a cache base of
// "/home/u/.cache" for an app named "Notes" gives "/home/u/.cache/Notes".
std::optional<QString> standardLocation(Paths::Location location) {
    auto under = [](QStandardPaths::StandardLocation base, const QString& tail) -> std::optional<QString> {
        const QString dir = QStandardPaths::writableLocation(base);
        if (dir.isEmpty()) return std::nullopt;
        return QDir::cleanPath(dir + QLatin1Char('/') + tail);
    };
    const QString app = AppIdentity::current().name;
    switch (location) {
        case Paths::Location::Documents: return under(QStandardPaths::GenericDataLocation, app + "/Documents");
        case Paths::Location::AppGroup: return std::nullopt;  // derived from AppGroups
        case Paths::Location::Caches: return under(QStandardPaths::GenericCacheLocation, app);
        case Paths::Location::Config: return under(QStandardPaths::GenericConfigLocation, app);
        case Paths::Location::Runtime: return under(QStandardPaths::RuntimeLocation, app);
        case Paths::Location::ApplicationSupport:
            return under(QStandardPaths::GenericDataLocation, app + "/ApplicationSupport");
        case Paths::Location::AppGroups:
            return under(QStandardPaths::GenericDataLocation, app + QLatin1Char('/') + QLatin1String(groupsFolder));
    }
    return std::nullopt;
}

// An unavailable groups folder makes every container unavailable.
std::optional<QString> containerIn(const std::optional<QString>& groups, const QString& identifier) {
    if (!groups) return std::nullopt;
    return QDir::cleanPath(*groups + QLatin1Char('/') + identifier);
}
}  // namespace

std::optional<QString> Paths::location(Location location) {
    QString root;
    {
        Overrides& o = overrides();
        QMutexLocker lock(&o.mutex);
        // Overrides win before anything else, including the derivation of AppGroup.
        if (o.byLocation.contains(location)) return o.byLocation.value(location);
        // The root is copied out so the lock is released before the recursive call below. QMutex
        // is not recursive, and both that call and appGroupIdentifier lock the same mutex, so
        // holding the lock there would deadlock.
        root = o.root;
    }
    // The app's own container is one container among the others unless a test moved it.
    if (location == Location::AppGroup) return containerIn(Paths::location(Location::AppGroups), appGroupIdentifier());
    // For example, root "/tmp/t" and Caches give "/tmp/t/Caches".
    if (!root.isEmpty()) return QDir::cleanPath(root + QLatin1Char('/') + subfolderName(location));
    return standardLocation(location);
}

QString Paths::appIdentifier() {
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    return o.appIdentifier.isEmpty() ? AppIdentity::current().identifier : o.appIdentifier;
}

void Paths::setAppIdentifier(const QString& identifier) {
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    o.appIdentifier = identifier;
}

// For example, an identifier "com.example.notes" gives "group.com.example.notes".
QString Paths::appGroupIdentifier() { return QStringLiteral("group.") + appIdentifier(); }

bool Paths::isSafeGroupIdentifier(const QString& identifier) {
    // "." and ".." pass the character test below but would name the groups folder or its parent,
    // so they are refused here.
    if (identifier.isEmpty() || identifier == QLatin1String(".") || identifier == QLatin1String("..")) return false;
    for (const QChar c : identifier) {
        const char16_t u = c.unicode();
        // Only ASCII letters, digits, dot, underscore and hyphen pass, so no slash or backslash
        // can reach the path. "a..b" is accepted, since only the whole names "." and ".." step out
        // of a folder.
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                           u == u'.' || u == u'_' || u == u'-';
        if (!plain) return false;
    }
    return true;
}

std::optional<QString> Paths::appGroupContainer(const QString& identifier) {
    if (!isSafeGroupIdentifier(identifier)) return std::nullopt;
    // The app's own group goes through location(AppGroup), so an override of AppGroup applies to
    // it as well.
    if (identifier == appGroupIdentifier()) return location(Location::AppGroup);
    return containerIn(location(Location::AppGroups), identifier);
}

void Paths::overrideRoot(const QString& root) {
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    o.root = root;
    // An empty root also drops the per-location overrides but keeps a set app identifier;
    // clearOverrides clears that too.
    if (root.isEmpty()) o.byLocation.clear();
}

void Paths::overrideLocation(Location location, const QString& path) {
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    o.byLocation.insert(location, path);
}

void Paths::makeUnavailable(Location location) {
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    // Storing nothing, rather than removing the key, is what makes location() report the folder as
    // missing.
    o.byLocation.insert(location, std::nullopt);
}

void Paths::clearOverrides() {
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    o.root.clear();
    o.byLocation.clear();
    o.appIdentifier.clear();
}

bool Paths::ensurePrivateDir(const QString& path) {
    QDir dir(path);
    // An existing folder is accepted as it is; its permissions are not changed.
    if (dir.exists()) return true;
    if (!QDir().mkpath(path)) return false;
    // Only the last folder gets owner-only permissions; any parents mkpath created keep their
    // default mode.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

}  // namespace platform
