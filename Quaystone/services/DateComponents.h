#pragma once

#include <optional>

namespace quaystone {

// Wall-clock fields to match; an absent field is free. Weekday 1 is Sunday.
struct DateComponents {
    std::optional<int> year = std::nullopt;
    std::optional<int> month = std::nullopt;
    std::optional<int> day = std::nullopt;
    std::optional<int> hour = std::nullopt;
    std::optional<int> minute = std::nullopt;
    std::optional<int> second = std::nullopt;
    std::optional<int> weekday = std::nullopt;
};

}  // namespace quaystone
