/*
 * Builds a PersistorItem, putting do-nothing conversions in place of empty callbacks so a new
 * item's toData and fromData can be called unchecked.
 */
#include "services/PersistorItem.h"

namespace quaystone {

PersistorItem::PersistorItem(QString key, ToData toData, FromData fromData)
    : key(std::move(key)),
      toData(toData ? std::move(toData) : ToData([] { return std::optional<QByteArray>(); })),
      fromData(fromData ? std::move(fromData) : FromData([](const QByteArray&) {})) {}

}  // namespace quaystone
