#pragma once

#include "platform/UserDefaults.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <utility>

namespace quaystone {

// When a stored object "can be taken as" a value type, and how the type is written.
//   bool          only a stored Boolean (a number is not a Boolean, a Boolean not a number)
//   integers      a stored integer within the type's range, or a stored double that is whole and
//                 within that range (3.0 is 3; 3.5 is not an integer)
//   double        a stored double, or a stored integer that a double holds exactly (|n| <= 2^53)
//   QString       only stored text (no number reads as text, no text as a number)
//   QByteArray    only stored data
//   QStringList   a stored array whose every element is text
//   QVariantList  any stored array; QVariantMap any stored dictionary
template <class T>
struct UserDefaultValue;

namespace user_default_detail {
inline bool isStoredInteger(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
    }
}

inline std::optional<qint64> storedWholeNumber(const QVariant& v) {
    if (isStoredInteger(v)) {
        if (v.typeId() == QMetaType::ULongLong &&
            v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return v.toLongLong();
    }
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // 2^63 itself is out of range; every double below it in magnitude converts exactly.
        if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 &&
            d < 9223372036854775808.0)
            return qint64(d);
    }
    return std::nullopt;
}
}  // namespace user_default_detail

template <>
struct UserDefaultValue<bool> {
    static std::optional<bool> take(const QVariant& v) {
        if (v.typeId() != QMetaType::Bool) return std::nullopt;
        return v.toBool();
    }
    static void write(platform::UserDefaults& store, const QString& key, bool value) {
        store.set(key, value);
    }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct UserDefaultValue<T> {
    static std::optional<T> take(const QVariant& v) {
        const std::optional<qint64> whole = user_default_detail::storedWholeNumber(v);
        if (!whole || !std::in_range<T>(*whole)) return std::nullopt;
        return T(*whole);
    }
    static void write(platform::UserDefaults& store, const QString& key, T value) {
        store.set(key, qint64(value));
    }
};

template <>
struct UserDefaultValue<double> {
    static std::optional<double> take(const QVariant& v) {
        if (v.typeId() == QMetaType::Double) return v.toDouble();
        const std::optional<qint64> whole = user_default_detail::isStoredInteger(v)
                                                ? user_default_detail::storedWholeNumber(v)
                                                : std::nullopt;
        constexpr qint64 exactLimit = qint64(1) << 53;
        if (!whole || *whole > exactLimit || *whole < -exactLimit) return std::nullopt;
        return double(*whole);
    }
    static void write(platform::UserDefaults& store, const QString& key, double value) {
        store.set(key, value);
    }
};

// Types the store keeps as one kind of object, taken only from that kind.
template <class T, QMetaType::Type kind>
struct ExactUserDefaultValue {
    static std::optional<T> take(const QVariant& v) {
        if (v.typeId() != kind) return std::nullopt;
        return v.value<T>();
    }
    static void write(platform::UserDefaults& store, const QString& key, const T& value) {
        store.set(key, value);
    }
};

template <>
struct UserDefaultValue<QString> : ExactUserDefaultValue<QString, QMetaType::QString> {};
template <>
struct UserDefaultValue<QByteArray> : ExactUserDefaultValue<QByteArray, QMetaType::QByteArray> {};
template <>
struct UserDefaultValue<QVariantList> : ExactUserDefaultValue<QVariantList, QMetaType::QVariantList> {};
template <>
struct UserDefaultValue<QVariantMap> : ExactUserDefaultValue<QVariantMap, QMetaType::QVariantMap> {};

template <>
struct UserDefaultValue<QStringList> {
    static std::optional<QStringList> take(const QVariant& v) {
        if (v.typeId() != QMetaType::QVariantList) return std::nullopt;
        QStringList strings;
        for (const QVariant& item : v.toList()) {
            if (item.typeId() != QMetaType::QString) return std::nullopt;
            strings.append(item.toString());
        }
        return strings;
    }
    static void write(platform::UserDefaults& store, const QString& key, const QStringList& value) {
        store.set(key, value);
    }
};

}  // namespace quaystone
