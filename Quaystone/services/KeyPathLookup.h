#pragma once

#include <QCborMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <concepts>
#include <optional>

namespace quaystone {

// Walks nested maps and lists (decoded JSON) along a dotted key path. Empty components are dropped,
// so the empty path gives the whole map. A component that reads as a decimal integer indexes a list;
// otherwise it names a map entry. A value that is neither a map nor a list stays as it is for the
// remaining components. Nothing (an invalid QVariant) comes back for a missing entry, an index out of
// range, or a path through nothing.
QVariant valueAtKeyPath(const QVariantMap& dictionary, const QString& keyPath);

// Whether `value` is a T: the same type, or for numbers (not Booleans) any stored number that converts
// to T exactly, as decoded JSON keeps whole numbers apart from doubles.
template <class T>
std::optional<T> valueAs(const QVariant& value) {
    if constexpr (std::same_as<T, QVariant>) {
        if (!value.isValid()) return std::nullopt;
        return value;
    } else {
        if (value.metaType() == QMetaType::fromType<T>()) return value.value<T>();
        if constexpr (std::is_arithmetic_v<T> && !std::same_as<T, bool>) {
            const int id = value.metaType().id();
            const bool isNumber = id == QMetaType::Int || id == QMetaType::UInt ||
                                  id == QMetaType::LongLong || id == QMetaType::ULongLong ||
                                  id == QMetaType::Double || id == QMetaType::Float;
            if (!isNumber) return std::nullopt;
            const T converted = value.value<T>();
            QVariant back = QVariant::fromValue(converted);
            if (back.convert(value.metaType()) && back == value) return converted;
        }
        return std::nullopt;
    }
}

template <class T>
std::optional<T> valueAtKeyPath(const QVariantMap& dictionary, const QString& keyPath) {
    return valueAs<T>(valueAtKeyPath(dictionary, keyPath));
}

// The text-keyed entries of a CBOR map, values bridged to QVariant; other keys and undefined values
// are left out.
QVariantMap stringKeyed(const QCborMap& map);

}  // namespace quaystone
