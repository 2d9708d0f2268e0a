#pragma once

#include "services/SparkleCast.h"

#include <utility>

namespace quaystone::Sparkle {

// Holds a parsed feed.
class Manager {
public:
    explicit Manager(Cast cast) : cast(std::move(cast)) {}

    Cast cast;
};

}  // namespace quaystone::Sparkle
