#pragma once

#include "ItemProvider.h"

#include <QList>
#include <QStringList>

#include <memory>

class QDropEvent;
class QMimeData;

namespace platform {

// What a drop carries: its item providers, in the order of the drop.
class DropInfo {
public:
    explicit DropInfo(QList<std::shared_ptr<ItemProvider>> providers) : providers_(std::move(providers)) {}

    static DropInfo fromMimeData(const QMimeData* data);
    static DropInfo fromDropEvent(const QDropEvent& event);

    // The providers with an item conforming to any of the types, in drop order.
    QList<std::shared_ptr<ItemProvider>> itemProviders(const QStringList& typeIdentifiers) const;
    bool hasItemsConforming(const QStringList& typeIdentifiers) const {
        return !itemProviders(typeIdentifiers).isEmpty();
    }

private:
    QList<std::shared_ptr<ItemProvider>> providers_;
};

}  // namespace platform
