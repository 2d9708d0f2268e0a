#pragma once

#include "platform/ObjectStore.h"
#include "services/JsonCodec.h"

#include <optional>

namespace quaystone {

// Typed values in an ObjectStore, as JSON text through the library's codec.

// Throws EncodingError for a value JSON can't carry, ObjectStore::Error when the write fails.
template <class T>
void saveObject(platform::ObjectStore& store, const T& value, const QString& key) {
    store.saveData(encodeJson(value), key);
}

// Throws ObjectStore::Error: a missing, expired or unreadable entry, or one that isn't a T (decode).
template <class T>
T loadObject(const platform::ObjectStore& store, const QString& key,
             std::optional<double> maxAge = std::nullopt) {
    const QByteArray bytes = store.loadData(key, maxAge);
    try {
        return decodeJson<T>(bytes);
    } catch (const DecodingError& error) {
        throw platform::ObjectStore::Error(platform::ObjectStore::Error::Kind::decode, error.description());
    }
}

}  // namespace quaystone
