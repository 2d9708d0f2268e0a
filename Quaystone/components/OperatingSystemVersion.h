#pragma once

#include <QVersionNumber>

#include <optional>

namespace quaystone {

// The OS version the gated modifiers test. A desktop has every feature, so it reports a version
// past every gate unless a test sets another.
class OperatingSystemVersion {
public:
    OperatingSystemVersion() = delete;
    static QVersionNumber current();
    static void setOverride(std::optional<QVersionNumber> version);
};

}  // namespace quaystone
