#pragma once

#include "services/Date.h"

#include <QString>

#include <vector>

namespace quaystone::Sparkle {

// One update feed: its entries in document order.
struct Cast {
    struct Item {
        QString title;
        Date date;
        QString version;

        friend bool operator==(const Item&, const Item&) = default;
    };

    std::vector<Item> items;
};

}  // namespace quaystone::Sparkle
