#pragma once

#include "services/Date.h"

namespace quaystone {

// From `start` up to `end`, the end excluded where the library says so.
struct DateInterval {
    Date start;
    Date end;

    friend bool operator==(const DateInterval&, const DateInterval&) = default;
};

}  // namespace quaystone
