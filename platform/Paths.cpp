#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace platform {
namespace {
constexpr auto appFolder = "lumaveil";

struct Overrides {
    QMutex mutex;
    QString root;
    QMap<Paths::Location, std::optional<QString>> byLocation;
};

Overrides& overrides() {
    static Overrides o;
    return o;
}

QString subfolderName(Paths::Location location) {
    switch (location) {
        case Paths::Location::Documents: return QStringLiteral("Documents");
        case Paths::Location::AppGroup: return QStringLiteral("AppGroup");
        case Paths::Location::Caches: return QStringLiteral("Caches");
        case Paths::Location::Config: return QStringLiteral("Config");
        case Paths::Location::Runtime: return QStringLiteral("Runtime");
    }
    return {};
}

std::optional<QString> standardLocation(Paths::Location location) {
    auto under = [](QStandardPaths::StandardLocation base, const QString& tail) -> std::optional<QString> {
        const QString dir = QStandardPaths::writableLocation(base);
        if (dir.isEmpty()) return std::nullopt;
        return QDir::cleanPath(dir + QLatin1Char('/') + tail);
    };
    const QString app = QString::fromLatin1(appFolder);
    switch (location) {
        case Paths::Location::Documents: return under(QStandardPaths::GenericDataLocation, app + "/Documents");
        case Paths::Location::AppGroup: return under(QStandardPaths::GenericDataLocation, app + "/group");
        case Paths::Location::Caches: return under(QStandardPaths::GenericCacheLocation, app);
        case Paths::Location::Config: return under(QStandardPaths::GenericConfigLocation, app);
        case Paths::Location::Runtime: return under(QStandardPaths::RuntimeLocation, app);
    }
    return std::nullopt;
}
}  // namespace

std::optional<QString> Paths::location(Location location) {
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    if (o.byLocation.contains(location)) return o.byLocation.value(location);
    if (!o.root.isEmpty()) return QDir::cleanPath(o.root + QLatin1Char('/') + subfolderName(location));
    lock.unlock();
    return standardLocation(location);
}

void Paths::overrideRoot(const QString& root) {
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    o.root = root;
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
    o.byLocation.insert(location, std::nullopt);
}

void Paths::clearOverrides() {
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    o.root.clear();
    o.byLocation.clear();
}

bool Paths::ensurePrivateDir(const QString& path) {
    QDir dir(path);
    if (dir.exists()) return true;
    if (!QDir().mkpath(path)) return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

}  // namespace platform
