#pragma once

#include "services/JsonCodec.h"

#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace quaystone {

// A value kept where only text can be stored (user defaults, settings): its raw value is its JSON text.
template <class Value>
struct RawCodable {
    Value wrappedValue{};

    // The JSON text, or empty text when the value can't be encoded.
    QString rawValue() const {
        try {
            return QString::fromUtf8(encodeJson(wrappedValue));
        } catch (const EncodingError&) {
            return {};
        }
    }

    // Nothing when the text is not the JSON of a Value.
    static std::optional<RawCodable> fromRawValue(const QString& raw) {
        try {
            return RawCodable{decodeJson<Value>(raw.toUtf8())};
        } catch (const DecodingError&) {
            return std::nullopt;
        }
    }
};

// Lists and sets have the same raw form, with "[]" (not empty text) when they can't be encoded; a set
// is written in its own order, and duplicates in the text collapse when it is read back.
template <class T>
QString arrayRawValue(const std::vector<T>& values) {
    const QString raw = RawCodable<std::vector<T>>{values}.rawValue();
    return raw.isEmpty() ? QStringLiteral("[]") : raw;
}

template <class T>
std::optional<std::vector<T>> arrayFromRawValue(const QString& raw) {
    const auto decoded = RawCodable<std::vector<T>>::fromRawValue(raw);
    if (!decoded) return std::nullopt;
    return decoded->wrappedValue;
}

template <class T>
QString setRawValue(const std::set<T>& values) {
    const QString raw = RawCodable<std::set<T>>{values}.rawValue();
    return raw.isEmpty() ? QStringLiteral("[]") : raw;
}

template <class T>
std::optional<std::set<T>> setFromRawValue(const QString& raw) {
    const auto decoded = arrayFromRawValue<T>(raw);
    if (!decoded) return std::nullopt;
    return std::set<T>(decoded->begin(), decoded->end());
}

}  // namespace quaystone
