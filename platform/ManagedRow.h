#pragma once

#include <QVariantMap>

namespace platform {

// One fetched object: its key in the store and its attribute values (absent or null: nothing).
struct ManagedRow {
    qint64 objectID = 0;
    QVariantMap values;

    QVariant value(const QString& attribute) const { return values.value(attribute); }
    bool operator==(const ManagedRow&) const = default;
};

}  // namespace platform
