/*
 * Runs tasks later, either on Qt's event loop or on a test clock. shared() hands out the
 * process-wide real scheduler unless a test has installed another. RealScheduler posts queued
 * calls and single-shot timers to the context or the application object. ManualScheduler keeps a
 * list of tasks that advance() runs by due time, then by scheduling order.
 */
#include "Scheduler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {
// Set by setShared and not owned here; nullptr selects the real scheduler.
Scheduler* overrideScheduler = nullptr;

// A null context means "no owner": the task then hangs on the application object.
QObject* receiverFor(QObject* context) { return context ? context : QCoreApplication::instance(); }

// Whole milliseconds, rounded; NaN, negative and absurd delays are clamped rather than converted blindly.
qint64 delayMilliseconds(double seconds) {
    constexpr double maxMs = double(std::numeric_limits<int>::max());  // QTimer's own limit
    // !(seconds > 0) also catches NaN, which compares false. For example, 0.0015 s rounds to 2 ms,
    // and 1e12 s clamps to the int maximum.
    if (!(seconds > 0)) return 0;
    return qint64(std::min(maxMs, std::round(seconds * 1000.0)));
}
}  // namespace

Scheduler& Scheduler::shared() {
    static RealScheduler real;
    return overrideScheduler ? *overrideScheduler : real;
}

void Scheduler::setShared(Scheduler* scheduler) { overrideScheduler = scheduler; }

void RealScheduler::mainAsync(QObject* context, Task task) {
    QObject* receiver = receiverFor(context);
    // With no context and no application object yet, the task is dropped.
    if (!receiver) return;
    QMetaObject::invokeMethod(receiver, std::move(task), Qt::QueuedConnection);
}

void RealScheduler::mainAfter(double seconds, QObject* context, Task task) {
    QObject* receiver = receiverFor(context);
    if (!receiver) return;
    const qint64 ms = delayMilliseconds(seconds);
    if (receiver->thread() == QThread::currentThread()) {
        QTimer::singleShot(int(ms), Qt::PreciseTimer, receiver, std::move(task));
        return;
    }
    // Timers belong to the receiver's thread: start the timer there, for what is left of the delay.
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    // The deadline is taken now, so time spent in the queue is subtracted. A 500 ms delay
    // delivered after 200 ms starts a 300 ms timer, or 0 if the deadline has already passed.
    QMetaObject::invokeMethod(
        receiver,
        [receiver, deadline, task = std::move(task)]() mutable {
            QTimer::singleShot(int(std::max<qint64>(0, deadline.remainingTime())), Qt::PreciseTimer, receiver,
                               std::move(task));
        },
        Qt::QueuedConnection);
}

void ManualScheduler::mainAsync(QObject* context, Task task) { mainAfter(0, context, std::move(task)); }

void ManualScheduler::mainAfter(double seconds, QObject* context, Task task) {
    const double delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    // The sequence breaks ties, so tasks due together run in the order they were scheduled.
    // guarded records that a context was given, since a null QPointer can't tell a destroyed
    // context from none.
    items_.push_back({now_ + delay, nextSequence_++, context != nullptr, context, std::move(task)});
}

void ManualScheduler::advance(double seconds) {
    const double target = now_ + std::max(0.0, seconds);
    for (;;) {
        auto next = std::min_element(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
        });
        if (next == items_.end() || next->due > target) break;
        Item item = std::move(*next);
        items_.erase(next);
        now_ = std::max(now_, item.due);
        // A guarded task whose context was destroyed is removed without running.
        if (item.guarded && !item.context) continue;
        item.task();
    }
    // The clock ends at the target even when the last task ran earlier.
    now_ = target;
}

int ManualScheduler::pendingCount() const { return int(items_.size()); }

}  // namespace platform
