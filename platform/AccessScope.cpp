/*
 * Holds the process-wide AccessScope: shared() returns the one given to setShared, or a static
 * default whose start grants at once and whose stop does nothing.
 */
#include "AccessScope.h"

#include <atomic>

namespace platform {

namespace {

AccessScope& grantingScope() {
    static AccessScope scope;
    return scope;
}

// Atomic so shared() and setShared() need no lock between threads; the pointer does not own its
// scope.
std::atomic<AccessScope*> installed{nullptr};

}  // namespace

bool AccessScope::startAccessing(const QUrl&) {
    return true;
}

void AccessScope::stopAccessing(const QUrl&) {}

AccessScope& AccessScope::shared() {
    AccessScope* scope = installed.load();
    return scope ? *scope : grantingScope();
}

void AccessScope::setShared(AccessScope* scope) {
    installed.store(scope);
}

}  // namespace platform
