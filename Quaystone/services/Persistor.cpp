/*
 * Ties registered items to one ObjectStore: each is read back when registered and all are written
 * when the background notification arrives.
 */
#include "services/Persistor.h"

#include "platform/Console.h"
#include "platform/NotificationCenter.h"
#include "platform/SceneNotifications.h"

namespace quaystone {

Persistor& Persistor::shared() {
    // Built on first call; C++ runs this initialisation once.
    static Persistor persistor(platform::ObjectStore::Options::defaults());
    return persistor;
}

Persistor::Persistor(const platform::ObjectStore::Options& options) : bag_(std::make_unique<QObject>()) {
    // A failed store build leaves storage_ null, which registerItem, saveAll and loadObject check
    // first.
    try {
        storage_ = std::make_unique<platform::ObjectStore>(options);
    } catch (const platform::ObjectStore::Error&) {
        storage_.reset();
    }
    // Subscribed even when storage_ is null; saveAll then returns at once.
    platform::NotificationCenter::defaultCenter().addObserver(
        bag_.get(), QString::fromLatin1(platform::sceneDidEnterBackgroundNotification),
        [this](const platform::Notification&) { saveAll(); });
}

Persistor::Persistor(const QString& folder, const AppGroup& group) : Persistor(groupOptions(folder, group)) {}

Persistor::~Persistor() = default;

platform::ObjectStore::Options Persistor::groupOptions(const QString& folder, const AppGroup& group) {
    platform::ObjectStore::Options options = platform::ObjectStore::Options::defaults();
    options.directory = group.groupContainerURL();
    options.folder = folder;
    return options;
}

void Persistor::registerItem(Item item) {
    // Without a store the item is not kept at all, so items() stays empty.
    if (!storage_) return;
    items_.push_back(item);
    std::optional<QByteArray> stored;
    // A missing or unreadable entry leaves the item with its current value.
    try {
        stored = storage_->loadData(item.key);
    } catch (const platform::ObjectStore::Error&) {
    }
    if (stored) item.fromData(*stored);
}

void Persistor::saveAll() {
    if (!storage_) return;
    // By index over a snapshot of the count: a callback may register more items while we save.
    const std::size_t count = items_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference: a callback that registers items may reallocate items_.
        const Item item = items_[i];
        const std::optional<QByteArray> bytes = item.toData();
        // toData returning nothing means there is nothing to save; the stored entry stays as it
        // is.
        if (!bytes) continue;
        try {
            storage_->saveData(*bytes, item.key);
        } catch (const platform::ObjectStore::Error& error) {
            // The entry keeps its last good value; the reason goes to the console.
            platform::consoleLine(QStringLiteral("Error saving \"%1\": %2").arg(item.key, QString::fromStdString(error.what())));
        }
    }
}

}  // namespace quaystone
