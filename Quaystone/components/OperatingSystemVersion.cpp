/*
 * Keeps one process-wide optional override in a function-local static. current() returns the
 * override, or 99 when none is set, and passing nullopt to setOverride clears it.
 */
#include "OperatingSystemVersion.h"

namespace quaystone {

namespace {
std::optional<QVersionNumber>& versionOverride() {
    static std::optional<QVersionNumber> version;
    return version;
}
}  // namespace

QVersionNumber OperatingSystemVersion::current() {
    return versionOverride().value_or(QVersionNumber(99));
}

void OperatingSystemVersion::setOverride(std::optional<QVersionNumber> version) {
    versionOverride() = std::move(version);
}

}  // namespace quaystone
