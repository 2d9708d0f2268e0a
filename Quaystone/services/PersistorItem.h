#pragma once

#include "services/JsonCodec.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace quaystone {

// One value a Persistor keeps: its store key and the two conversions to and from bytes.
struct PersistorItem {
    using ToData = std::function<std::optional<QByteArray>()>;
    using FromData = std::function<void(const QByteArray&)>;

    // A callback not given saves nothing, or ignores what is loaded.
    explicit PersistorItem(QString key, ToData toData = {}, FromData fromData = {});

    // A value kept as JSON. A value that can't be encoded saves nothing; stored bytes that don't decode
    // call the setter with nothing, so the setter hears once of every restore.
    template <class T>
    static PersistorItem typed(QString key, std::function<std::optional<T>()> getter,
                               std::function<void(std::optional<T>)> setter) {
        ToData toData = [getter]() -> std::optional<QByteArray> {
            const std::optional<T> value = getter();
            if (!value) return std::nullopt;
            try {
                return encodeJson(*value);
            } catch (const EncodingError&) {
                return std::nullopt;
            }
        };
        FromData fromData = [setter](const QByteArray& bytes) {
            std::optional<T> value;
            try {
                value = decodeJson<T>(bytes);
            } catch (const DecodingError&) {
            }
            setter(std::move(value));
        };
        return PersistorItem(std::move(key), std::move(toData), std::move(fromData));
    }

    QString key;
    ToData toData;
    FromData fromData;
};

}  // namespace quaystone
