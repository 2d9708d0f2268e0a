#pragma once

#include <functional>

class QWindow;

namespace platform {

// The system's store-review request. A desktop has no store, so the request is recorded (and logged)
// and nothing is shown; whether a sheet would show is never learnt by the caller.
class ReviewRequester {
public:
    ReviewRequester() = delete;

    static void requestReview(QWindow* scene);
    // How many requests this process made; tests compare it before and after.
    static int requestCount();

    using Handler = std::function<void(QWindow* scene)>;
    // Test hook: every request also goes to `handler`; an empty handler removes it.
    static void setHandlerForTesting(Handler handler);
};

}  // namespace platform
