/*
 * Keeps one process-wide appearance in a function-local static created with defaults on first use;
 * standard reads it and setStandard overwrites it in place.
 */
#include "NavigationBarAppearance.h"

namespace quaystone {
namespace {
NavigationBarAppearance& current() {
    static NavigationBarAppearance appearance;
    return appearance;
}
}  // namespace

const NavigationBarAppearance& NavigationBarAppearance::standard() { return current(); }

void NavigationBarAppearance::setStandard(const NavigationBarAppearance& appearance) { current() = appearance; }

}  // namespace quaystone
