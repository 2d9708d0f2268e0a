/*
 * Names one sort key and its direction; equality compares both fields.
 */
#pragma once

#include <QString>

namespace platform {

struct SortDescriptor {
    QString key;
    bool ascending = true;
    bool operator==(const SortDescriptor&) const = default;
};

}  // namespace platform
