#pragma once

#include "services/Date.h"

#include <QObject>

#include <functional>
#include <optional>

namespace quaystone {

// Runs an action at most once per time frame, on the leading edge: the first call runs (later, on
// the queue), calls inside the frame are dropped. The frame is counted on the wall clock
// (`Clock::shared()`) from the last accepted call. A queued action runs even when the throttler
// is gone. One thread calls one throttler.
class Throttler {
public:
    using Action = std::function<void()>;

    // queue: the context whose thread runs the actions; null means the main queue.
    Throttler(double timeFrame, QObject* queue);

    double timeFrame() const { return timeFrame_; }
    QObject* queue() const { return queue_; }
    std::optional<Date> runAt() const { return runAt_; }

    void throttle(Action action);

private:
    double timeFrame_;
    QObject* queue_;
    std::optional<Date> runAt_;
};

}  // namespace quaystone
