#pragma once

#include "platform/EntityDescription.h"
#include "platform/FetchRequest.h"
#include "platform/KeyPath.h"
#include "platform/ManagedRow.h"

#include <QDateTime>

#include <optional>

namespace lumaveil {

// The stored "Item" entity: one timestamp. Declared for the model only; nothing sets up a store for it.
struct Item {
    qint64 objectID = 0;
    std::optional<QDateTime> timestamp;

    static const platform::EntityDescription& entity();
    static platform::FetchRequest<Item> fetchRequest();
    static Item fromRow(const platform::ManagedRow& row);
    static platform::KeyPath<Item, std::optional<QDateTime>> timestampKeyPath();

    // Identity is the object's: two values of one stored row are the same item.
    bool operator==(const Item& other) const { return objectID == other.objectID; }
};

}  // namespace lumaveil
