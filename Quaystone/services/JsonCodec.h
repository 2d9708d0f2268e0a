/*
 * Maps C++ values to QJsonValue and back through one JsonCodec specialisation per type, chosen at
 * compile time. The covered types are Booleans, integers, floating-point numbers, text, Base64
 * bytes, dates, optionals, sequences, text-keyed maps and records that list their fields.
 * Container and record codecs call the codecs of their elements through decodeNested, which adds
 * each key or index to a DecodingError's path on its way out, so an error deep in the tree names
 * its full location. encodeJson and decodeJson wrap a codec with the whole-text functions.
 */
#pragma once

#include "services/Base64.h"
#include "services/Date.h"
#include "services/DecodingError.h"
#include "services/EncodingError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <cmath>
#include <concepts>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <type_traits>
#include <vector>

namespace quaystone {

// The library's JSON coding, with the platform coder's default settings: bytes as Base64 text, dates
// as a number of seconds since 2001, sets as arrays, text-keyed maps as objects, a missing optional
// field left out. Each supported type has a specialisation with
//     static QJsonValue encode(const T&);       // throws EncodingError
//     static T decode(const QJsonValue&);       // throws DecodingError
// Records list their fields once (see jsonField) and get both directions from that list.
template <class T>
struct JsonCodec;

// Whole JSON texts. Qt's reader refuses a bare scalar at the top, so the value travels inside a
// one-element array both ways.
QByteArray jsonText(const QJsonValue& value);
QJsonValue parseJsonText(QByteArrayView text);  // throws DecodingError

template <class T>
QByteArray encodeJson(const T& value) {
    return jsonText(JsonCodec<T>::encode(value));
}

template <class T>
T decodeJson(QByteArrayView text) {
    // parseJsonText throws on malformed text before any codec runs.
    return JsonCodec<T>::decode(parseJsonText(text));
}

// Decodes a nested value and puts its key or index in front of the path of any error it throws.
template <class T>
T decodeNested(const QJsonValue& value, const QString& pathComponent) {
    // The error is caught by reference and changed in place, so the bare rethrow carries the
    // longer path. Decoding {"a":[1,"x"]} as a map of int vectors fails at "x"; first "Index 1" is
    // put in front, then "a", giving the path a, Index 1.
    try {
        return JsonCodec<T>::decode(value);
    } catch (DecodingError& error) {
        error.prependPathComponent(pathComponent);
        throw;
    }
}

template <>
struct JsonCodec<QJsonValue> {
    // Passes any JSON value through unchanged, for a field whose shape is left open.
    static QJsonValue encode(const QJsonValue& value) { return value; }
    static QJsonValue decode(const QJsonValue& value) { return value; }
};

template <>
struct JsonCodec<bool> {
    static QJsonValue encode(bool value) { return value; }
    static bool decode(const QJsonValue& value) {
        // Numbers, even 0 and 1, do not decode as Booleans.
        if (!value.isBool()) throw DecodingError::typeMismatch(QStringLiteral("Bool"), value);
        return value.toBool();
    }
};

namespace json_detail {
// A JSON number as a 64-bit integer: exact integers as they are, doubles only when whole and in range.
std::optional<qint64> exactInteger(const QJsonValue& value);
}  // namespace json_detail

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct JsonCodec<T> {
    static QJsonValue encode(T value) {
        // Only unsigned types of 64 bits or more can exceed the signed 64-bit range. A uint32
        // maximum of 4294967295 always fits.
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64)) {
            if (value > static_cast<T>(std::numeric_limits<qint64>::max()))
                throw EncodingError(
                    QStringLiteral("Unsigned integer %1 is beyond the JSON integer range.").arg(value));
        }
        return QJsonValue(static_cast<qint64>(value));
    }
    static T decode(const QJsonValue& value) {
        // isDouble holds for every JSON number, whole or not. exactInteger then refuses fractions
        // and doubles out of range.
        if (!value.isDouble()) throw DecodingError::typeMismatch(QStringLiteral("an integer"), value);
        const std::optional<qint64> integer = json_detail::exactInteger(value);
        // std::in_range compares against the target type's bounds without converting. So 300 fails
        // for uint8_t, and -1 fails for any unsigned type.
        if (!integer || !std::in_range<T>(*integer))
            throw DecodingError::dataCorrupted(
                QStringLiteral("Parsed JSON number <%1> does not fit in the integer type.")
                    .arg(value.toDouble()));
        return static_cast<T>(*integer);
    }
};

template <std::floating_point T>
struct JsonCodec<T> {
    static QJsonValue encode(T value) {
        // JSON has no literal for NaN or infinity, so these throw instead of being written.
        if (!std::isfinite(value))
            throw EncodingError(
                QStringLiteral("Unable to encode the non-finite number %1 as JSON.").arg(value));
        return QJsonValue(static_cast<double>(value));
    }
    static T decode(const QJsonValue& value) {
        if (!value.isDouble()) throw DecodingError::typeMismatch(QStringLiteral("a number"), value);
        const double number = value.toDouble();
        // This matters for float: a double above float's maximum throws. A smaller double is
        // converted and may lose precision.
        if (std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max()))
            throw DecodingError::dataCorrupted(
                QStringLiteral("Parsed JSON number <%1> does not fit.").arg(number));
        return static_cast<T>(number);
    }
};

template <>
struct JsonCodec<QString> {
    static QJsonValue encode(const QString& value) { return value; }
    static QString decode(const QJsonValue& value) {
        // Only JSON strings decode; numbers and null are refused.
        if (!value.isString()) throw DecodingError::typeMismatch(QStringLiteral("String"), value);
        return value.toString();
    }
};

template <>
struct JsonCodec<QByteArray> {
    // Base64 output is ASCII, so the Latin-1 conversion keeps every character.
    static QJsonValue encode(const QByteArray& value) { return QString::fromLatin1(value.toBase64()); }
    static QByteArray decode(const QJsonValue& value) {
        const QString text = JsonCodec<QString>::decode(value);
        // Characters outside Latin-1 become "?", which the strict reader refuses like any non-alphabet byte.
        std::optional<QByteArray> bytes = strictBase64Decoded(text.toLatin1());
        if (!bytes)
            throw DecodingError::dataCorrupted(QStringLiteral("Encountered Data is not valid Base64."));
        return *bytes;
    }
};

template <>
struct JsonCodec<Date> {
    static QJsonValue encode(const Date& date) {
        // Only the seconds since the reference date are written, through the double codec, so a
        // non-finite interval throws there.
        return JsonCodec<double>::encode(date.timeIntervalSinceReferenceDate);
    }
    static Date decode(const QJsonValue& value) { return Date{JsonCodec<double>::decode(value)}; }
};

template <class T>
struct JsonCodec<std::optional<T>> {
    static QJsonValue encode(const std::optional<T>& value) {
        // Null appears when an optional is encoded on its own or inside a container; a record
        // field that is empty is left out instead.
        return value ? JsonCodec<T>::encode(*value) : QJsonValue(QJsonValue::Null);
    }
    static std::optional<T> decode(const QJsonValue& value) {
        // Both null and undefined count as empty, so a key missing from a record decodes to
        // nullopt.
        if (value.isNull() || value.isUndefined()) return std::nullopt;
        return JsonCodec<T>::decode(value);
    }
};

namespace json_detail {

template <class Sequence>
QJsonValue encodeSequence(const Sequence& values) {
    QJsonArray array;
    // decay_t strips the const and the reference from the loop variable, so each element uses its
    // own type's codec.
    for (const auto& element : values)
        array.append(JsonCodec<std::decay_t<decltype(element)>>::encode(element));
    return array;
}

template <class Element, class Insert>
void decodeSequence(const QJsonValue& value, Insert insert) {
    if (!value.isArray()) throw DecodingError::typeMismatch(QStringLiteral("an array"), value);
    const QJsonArray array = value.toArray();
    // Each element is decoded under its index, for example "Index 2", and then handed to insert.
    for (qsizetype i = 0; i < array.size(); ++i)
        insert(decodeNested<Element>(array.at(i), QStringLiteral("Index %1").arg(i)));
}

template <class Map>
QJsonValue encodeMap(const Map& values) {
    QJsonObject object;
    // Map iterators give pairs, hence first and second. Only QString-keyed maps have a codec, so
    // the key is already text.
    for (auto it = values.begin(); it != values.end(); ++it)
        object.insert(it->first, JsonCodec<typename Map::mapped_type>::encode(it->second));
    return object;
}

}  // namespace json_detail

template <class T>
struct JsonCodec<std::vector<T>> {
    static QJsonValue encode(const std::vector<T>& values) { return json_detail::encodeSequence(values); }
    static std::vector<T> decode(const QJsonValue& value) {
        std::vector<T> result;
        json_detail::decodeSequence<T>(value, [&](T element) { result.push_back(std::move(element)); });
        return result;
    }
};

template <class T>
struct JsonCodec<QList<T>> {
    static QJsonValue encode(const QList<T>& values) { return json_detail::encodeSequence(values); }
    static QList<T> decode(const QJsonValue& value) {
        QList<T> result;
        json_detail::decodeSequence<T>(value, [&](T element) { result.append(std::move(element)); });
        return result;
    }
};

template <class T>
struct JsonCodec<std::set<T>> {
    static QJsonValue encode(const std::set<T>& values) { return json_detail::encodeSequence(values); }
    static std::set<T> decode(const QJsonValue& value) {
        std::set<T> result;
        // Equal elements in the array collapse into one, and the result follows the set's order,
        // not the array's.
        json_detail::decodeSequence<T>(value, [&](T element) { result.insert(std::move(element)); });
        return result;
    }
};

template <class V>
struct JsonCodec<std::map<QString, V>> {
    static QJsonValue encode(const std::map<QString, V>& values) { return json_detail::encodeMap(values); }
    static std::map<QString, V> decode(const QJsonValue& value) {
        if (!value.isObject()) throw DecodingError::typeMismatch(QStringLiteral("a dictionary"), value);
        const QJsonObject object = value.toObject();
        std::map<QString, V> result;
        for (auto it = object.begin(); it != object.end(); ++it)
            result.emplace(it.key(), decodeNested<V>(it.value(), it.key()));
        return result;
    }
};

// One field of a record: its JSON key and the member that holds it.
template <class Record, class Value>
struct JsonField {
    // A plain C string keeps field lists constexpr; it is read as Latin-1 when used.
    const char* key;
    Value Record::*member;
};

template <class Record, class Value>
constexpr JsonField<Record, Value> jsonField(const char* key, Value Record::*member) {
    return {key, member};
}

// A record takes part by listing its fields:
//     static constexpr auto jsonFields() { return std::make_tuple(jsonField("name", &Person::name), ...); }
template <class T>
concept JsonRecord = requires {
    T::jsonFields();
};

namespace json_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class Record, class Value>
void encodeField(QJsonObject& object, const Record& record, const JsonField<Record, Value>& field) {
    const Value& value = record.*field.member;
    if constexpr (IsOptional<Value>::value) {
        if (!value) return;  // an empty optional field is left out, not written as null
    }
    // insert replaces an existing key, so a key listed twice keeps the later field's value.
    object.insert(QLatin1String(field.key), JsonCodec<Value>::encode(value));
}

template <class Record, class Value>
void decodeField(const QJsonObject& object, Record& record, const JsonField<Record, Value>& field) {
    const QString key = QLatin1String(field.key);
    const QJsonValue value = object.value(key);
    // For a required field, a missing key throws keyNotFound, and an explicit null throws
    // valueNotFound with the key in its path. Optional fields skip both checks and let the
    // optional codec turn either case into nullopt.
    if constexpr (!IsOptional<Value>::value) {
        if (value.isUndefined()) throw DecodingError::keyNotFound(key);
        if (value.isNull()) {
            DecodingError error = DecodingError::valueNotFound(key);
            error.prependPathComponent(key);
            throw error;
        }
    }
    record.*field.member = decodeNested<Value>(value, key);
}

}  // namespace json_detail

template <JsonRecord T>
struct JsonCodec<T> {
    static QJsonValue encode(const T& record) {
        QJsonObject object;
        // The comma fold visits the fields in the order they are listed.
        std::apply([&](const auto&... field) { (json_detail::encodeField(object, record, field), ...); },
                   T::jsonFields());
        return object;
    }
    static T decode(const QJsonValue& value) {
        if (!value.isObject()) throw DecodingError::typeMismatch(QStringLiteral("a dictionary"), value);
        const QJsonObject object = value.toObject();
        // The record must be default-constructible. Fields decode in list order, object keys that
        // are not listed are ignored, and the first failing field throws.
        T record{};
        std::apply([&](const auto&... field) { (json_detail::decodeField(object, record, field), ...); },
                   T::jsonFields());
        return record;
    }
};

}  // namespace quaystone
