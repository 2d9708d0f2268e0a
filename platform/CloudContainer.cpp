/*
 * Answers an account-status request through the test query when one is set, otherwise with
 * noAccount posted on the main loop through the shared Scheduler.
 */
#include "CloudContainer.h"

#include "Scheduler.h"

namespace platform {
namespace {
CloudContainer::Query& query() {
    // A function-local static exists on first use, before any test sets it.
    static CloudContainer::Query q;
    return q;
}
}  // namespace

void CloudContainer::accountStatus(QObject* context, Callback callback) {
    if (query()) {
        query()(context, std::move(callback));
        return;
    }
    Scheduler::shared().mainAsync(
        context, [callback = std::move(callback)] { callback(CloudAccountStatus::noAccount); });
}

void CloudContainer::setQueryForTesting(Query q) {
    query() = std::move(q);
}

}  // namespace platform
