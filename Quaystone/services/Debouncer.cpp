#include "services/Debouncer.h"

#include "platform/Scheduler.h"

namespace quaystone {

Debouncer::Debouncer(double delay, QObject* queue) : delay_(delay), queue_(queue) {}

void Debouncer::debounce(Action action) {
    cancelPending();
    auto item = std::make_shared<WorkItem>();
    item->action = std::move(action);
    // The task holds the item, never the debouncer, so a released debouncer still runs it.
    platform::Scheduler::shared().after(delay_, queue_, [item] {
        if (item->cancelled.load()) return;
        item->action();
    });
    workItem_ = std::move(item);
}

void Debouncer::cancelPending() {
    if (workItem_) workItem_->cancelled.store(true);
}

}  // namespace quaystone
