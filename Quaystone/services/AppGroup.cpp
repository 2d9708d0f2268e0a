/*
 * Resolves application groups to container folders and the stores inside them, checked against a
 * process-wide entitlement list. One mutex-guarded registry holds that list and the UserDefaults
 * objects. groupContainerURL is the gate: it checks entitlement, asks the platform for the folder
 * and makes sure the folder exists privately. groupUserDefaults builds on that and keeps one store
 * per defaults file for the life of the process. makeStorage hands the container (or nothing) to a
 * new ObjectStore.
 */
#include "services/AppGroup.h"

#include "platform/Paths.h"

#include <QMutex>
#include <QMutexLocker>

#include <map>

namespace quaystone {
namespace {
constexpr auto defaultsFileName = "preferences.cbor";

struct Registry {
    QMutex mutex;
    // Nothing means the list was never set; readers then fall back to the app's own group.
    std::optional<QStringList> entitled;
    // Kept for the process: callers hold plain pointers, and a suite is one store however often asked.
    std::map<QString, std::unique_ptr<platform::UserDefaults>> defaultsByFile;
};

Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

AppGroup::AppGroup(QString identifier) : identifier_(std::move(identifier)) {}

AppGroup AppGroup::named(const QString& name) {
    // named("shared") gives the identifier "group.shared".
    return AppGroup(QStringLiteral("group.") + name);
}

void AppGroup::setEntitledIdentifiers(const QStringList& identifiers) {
    QMutexLocker lock(&registry().mutex);
    registry().entitled = identifiers;
}

QStringList AppGroup::entitledIdentifiers() {
    QMutexLocker lock(&registry().mutex);
    return registry().entitled.value_or(QStringList{platform::Paths::appGroupIdentifier()});
}

std::optional<QString> AppGroup::groupContainerURL() const {
    if (!entitledIdentifiers().contains(identifier_)) return std::nullopt;
    const std::optional<QString> container = platform::Paths::appGroupContainer(identifier_);
    if (!container || !platform::Paths::ensurePrivateDir(*container)) return std::nullopt;
    return container;
}

platform::UserDefaults* AppGroup::groupUserDefaults() const {
    const std::optional<QString> container = groupContainerURL();
    if (!container) return nullptr;
    // The container is found before the lock is taken, because groupContainerURL calls
    // entitledIdentifiers, which locks the same non-recursive mutex.
    const QString file = *container + QLatin1Char('/') + QLatin1String(defaultsFileName);
    QMutexLocker lock(&registry().mutex);
    auto& slot = registry().defaultsByFile[file];
    // operator[] inserts an empty slot for a new file; the store is made only then, so later calls
    // for the same path get the same pointer.
    if (!slot) slot = std::make_unique<platform::UserDefaults>(file);
    return slot.get();
}

std::unique_ptr<platform::ObjectStore> AppGroup::makeStorage(const QString& folder) const {
    platform::ObjectStore::Options options = platform::ObjectStore::Options::defaults();
    // With no container the directory is left empty and ObjectStore picks its own location.
    options.directory = groupContainerURL();
    options.folder = folder;
    try {
        return std::make_unique<platform::ObjectStore>(options);
    } catch (const platform::ObjectStore::Error&) {
        // Only ObjectStore::Error becomes null; any other exception leaves this call.
        return nullptr;
    }
}

}  // namespace quaystone
