/*
 * Counts and logs each store-review request, then forwards it to the test handler when one is
 * installed.
 */
#include "ReviewRequester.h"

#include "Console.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<int> count{0};

ReviewRequester::Handler& handler() {
    static ReviewRequester::Handler h;
    return h;
}
}  // namespace

void ReviewRequester::requestReview(QWindow* scene) {
    ++count;
    consoleLine(QStringLiteral("DEBUG: review requested (no store on this desktop)"));
    // An empty handler is skipped.
    if (handler()) handler()(scene);
}

int ReviewRequester::requestCount() {
    return count;
}

void ReviewRequester::setHandlerForTesting(Handler h) {
    handler() = std::move(h);
}

}  // namespace platform
