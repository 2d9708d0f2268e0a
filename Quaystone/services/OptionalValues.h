#pragma once

#include "services/PlatformError.h"

#include <QString>

#include <optional>
#include <utility>

namespace quaystone {

// The value, or PlatformError (empty domain, code 0) when there is none.
template <class T>
T unwrap(const std::optional<T>& value) {
    if (!value) throw PlatformError();
    return *value;
}

template <class T>
T unwrap(const std::optional<T>& value, T fallback) {
    return value ? *value : std::move(fallback);
}

// A space is not empty.
inline bool isNonEmpty(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

inline QString nonEmpty(const std::optional<QString>& text, const QString& fallback) {
    return isNonEmpty(text) ? *text : fallback;
}

}  // namespace quaystone
