/*
 * Keeps the process-wide idiom in one atomic, so any thread may read or set it without a lock.
 */
#include "services/Device.h"

#include <atomic>

namespace quaystone {

namespace {

std::atomic<UserInterfaceIdiom>& currentIdiom() {
    // A function-local static is built on the first call, so it never depends on static
    // initialisation order.
    static std::atomic<UserInterfaceIdiom> idiom{UserInterfaceIdiom::pad};
    return idiom;
}

}  // namespace

UserInterfaceIdiom Device::idiom() {
    return currentIdiom().load();
}

void Device::setIdiom(UserInterfaceIdiom idiom) {
    currentIdiom().store(idiom);
}

bool Device::isPhone() {
    return idiom() == UserInterfaceIdiom::phone;
}

bool Device::isPad() {
    return idiom() == UserInterfaceIdiom::pad;
}

bool Device::isTablet() {
    return isPad();
}

bool Device::hasLargeScreen() {
    return isPad();
}

}  // namespace quaystone
