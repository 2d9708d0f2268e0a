/*
 * Describes the stored Item entity to the platform layer and rebuilds an Item from a fetched row
 * through its timestamp attribute.
 */
#include "Item.h"

namespace lumaveil {

const platform::EntityDescription& Item::entity() {
    static const platform::EntityDescription description(
        QStringLiteral("Item"), QStringLiteral("ZITEM"),
        {{QStringLiteral("timestamp"), platform::EntityDescription::AttributeType::Date}});
    return description;
}

platform::FetchRequest<Item> Item::fetchRequest() {
    return platform::FetchRequest<Item>(QStringLiteral("Item"));
}

Item Item::fromRow(const platform::ManagedRow& row) {
    Item item;
    item.objectID = row.objectID;
    const QVariant timestamp = row.value(QStringLiteral("timestamp"));
    // A row with no timestamp value leaves the optional empty rather than holding an invalid date.
    if (timestamp.isValid()) item.timestamp = timestamp.toDateTime();
    return item;
}

platform::KeyPath<Item, std::optional<QDateTime>> Item::timestampKeyPath() {
    return platform::KeyPath<Item, std::optional<QDateTime>>(QStringLiteral("timestamp"));
}

}  // namespace lumaveil
