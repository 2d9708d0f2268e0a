/*
 * Holds the process-wide keychain: shared returns a test override when one is set, and otherwise a
 * Secret Service instance built on first use.
 */
#include "KeychainItems.h"

#include "SecretServiceItems.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<KeychainItems*> overrideItems{nullptr};
}  // namespace

KeychainItems& KeychainItems::shared() {
    if (KeychainItems* items = overrideItems.load()) return *items;
    static SecretServiceItems secretService;
    return secretService;
}

void KeychainItems::setShared(KeychainItems* items) {
    overrideItems.store(items);
}

}  // namespace platform
