#pragma once

#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace lumaveil {

// Every option type is an enum with a fixed text raw value per case. A specialisation lists the cases
// in declaration order; the helpers below give the raw value, the exact-match parse and all cases.
template <class E>
struct OptionTraits;

template <class E>
QString rawValue(E option) {
    for (const auto& [value, raw] : OptionTraits<E>::table)
        if (value == option) return QString::fromUtf8(raw);
    return {};
}

// Only an exact, case-sensitive match of a raw value gives a case.
template <class E>
std::optional<E> fromRawValue(const QString& raw) {
    for (const auto& [value, text] : OptionTraits<E>::table)
        if (raw == QString::fromUtf8(text)) return value;
    return std::nullopt;
}

template <class E>
std::vector<E> allCases() {
    std::vector<E> cases;
    for (const auto& entry : OptionTraits<E>::table) cases.push_back(entry.first);
    return cases;
}

// The first case, which the home screen resets an option to on each new image.
template <class E>
constexpr E firstCase() {
    return OptionTraits<E>::table.front().first;
}

template <class E, std::size_t N>
using OptionTable = std::array<std::pair<E, const char*>, N>;

}  // namespace lumaveil
