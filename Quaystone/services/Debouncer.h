#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

namespace quaystone {

// Runs only the last action of a burst, `delay` seconds after the last request, on a queue: the
// thread of the `queue` context object (null: the main queue). Nothing runs on the leading edge,
// nor ever inside `debounce`, even with a delay of 0.
//
// The pending work is tied to the queue, not to the debouncer: releasing the debouncer does not
// cancel it. A caller that must not run after its own release captures itself weakly. Calls on
// one debouncer come from one thread at a time; the action may run on another.
class Debouncer {
public:
    using Action = std::function<void()>;

    Debouncer(double delay, QObject* queue);

    double delay() const { return delay_; }
    QObject* queue() const { return queue_; }

    void debounce(Action action);
    // Cancels the last scheduled action if it has not started; one already running finishes.
    void cancelPending();

private:
    struct WorkItem {
        Action action;
        std::atomic<bool> cancelled{false};
    };

    double delay_;
    QObject* queue_;
    // Kept after the item ran or was cancelled, as the last request's record.
    std::shared_ptr<WorkItem> workItem_;
};

}  // namespace quaystone
