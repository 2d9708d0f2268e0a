#pragma once

#include "platform/ObjectStore.h"
#include "services/AppGroup.h"
#include "services/ObjectStoreCoding.h"
#include "services/PersistorItem.h"

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace quaystone {

// Named values restored from disk when registered and written back, all together, whenever the app
// leaves the foreground ("UISceneDidEnterBackgroundNotification"; the shell also posts it on quit).
// A store that can't be made leaves it inert. Main thread only.
class Persistor {
public:
    using Item = PersistorItem;

    // Made on first use with the store's default options; lives until the process ends.
    static Persistor& shared();

    explicit Persistor(const platform::ObjectStore::Options& options);
    // The folder inside the group's container, or under Application Support without one.
    Persistor(const QString& folder, const AppGroup& group);
    ~Persistor();

    Persistor(const Persistor&) = delete;
    Persistor& operator=(const Persistor&) = delete;

    // Keeps the item and restores it from what is stored under its key, if anything.
    void registerItem(Item item);

    // The stored value of type T, or nothing when there is no store, no entry or no T in it.
    template <class T>
    std::optional<T> loadObject(const QString& key) const {
        if (!storage_) return std::nullopt;
        try {
            return quaystone::loadObject<T>(*storage_, key);
        } catch (const platform::ObjectStore::Error&) {
            return std::nullopt;
        }
    }

    // Saves every item with something to save, in registration order; a failed save keeps the old entry,
    // says why on the console and skips to the next.
    void saveAll();

    const std::vector<Item>& items() const { return items_; }
    platform::ObjectStore* storage() const { return storage_.get(); }

private:
    static platform::ObjectStore::Options groupOptions(const QString& folder, const AppGroup& group);

    std::vector<Item> items_;
    std::unique_ptr<platform::ObjectStore> storage_;
    // Owns the background subscription: it ends when the Persistor does.
    std::unique_ptr<QObject> bag_;
};

}  // namespace quaystone
