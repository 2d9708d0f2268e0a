#pragma once

#include "services/JsonCodec.h"
#include "services/SingleCodingKey.h"

#include <QJsonObject>

namespace quaystone {

// Reads one value of an object under a key given at run time. A missing key, a null for a value that
// is not optional, or a value of the wrong type throws the decoder's DecodingError; nothing is caught.
template <class T>
T decodeValue(const QJsonObject& container, const SingleCodingKey& key) {
    const QString& name = key.stringValue;
    if (!container.contains(name)) throw DecodingError::keyNotFound(name);
    const QJsonValue value = container.value(name);
    if (value.isNull() && !json_detail::IsOptional<T>::value) {
        DecodingError error = DecodingError::valueNotFound(name);
        error.prependPathComponent(name);
        throw error;
    }
    return decodeNested<T>(value, name);
}

// Writes one value under a key given at run time; the encoder's EncodingError passes through.
template <class T>
void encodeValue(QJsonObject& container, const T& value, const SingleCodingKey& key) {
    container.insert(key.stringValue, JsonCodec<T>::encode(value));
}

}  // namespace quaystone
