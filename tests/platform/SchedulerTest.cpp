/*
 * Checks the Scheduler interface in two forms. ManualScheduler keeps a queue driven by a virtual
 * clock that only moves on advance(), while RealScheduler uses the Qt event loop and real time.
 * Both must skip tasks whose context QObject is destroyed before they run. Scheduler::shared() can
 * be swapped for a manual clock through a scoped guard so that code reaching for the shared
 * scheduler can be tested deterministically.
 */
#include "platform/Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::ManualScheduler;
using platform::Scheduler;

TEST(ManualScheduler, RunsTasksWhenTheClockReachesThemInDueOrder) {
    ManualScheduler scheduler;
    QObject context;
    QStringList runs;
    // Scheduled out of due order, with an async task last, to show that due time rather than call
    // order decides.
    scheduler.mainAfter(1.5, &context, [&] { runs << "spinner"; });
    scheduler.mainAfter(1.0, &context, [&] { runs << "setup"; });
    scheduler.mainAsync(&context, [&] { runs << "async"; });

    // 0.99 stops short of the 1.0 task; the async task is due at time zero and runs on the first
    // advance.
    scheduler.advance(0.99);
    EXPECT_EQ(runs, QStringList{"async"});
    // The clock reaches exactly 1.0, which is enough for the task due then.
    scheduler.advance(0.01);
    EXPECT_EQ(runs, (QStringList{"async", "setup"}));
    scheduler.advance(10);
    EXPECT_EQ(runs, (QStringList{"async", "setup", "spinner"}));
    EXPECT_EQ(scheduler.pendingCount(), 0);
    // Time moves by the full amount even after the queue empties: 0.99 + 0.01 + 10 = 11.
    EXPECT_DOUBLE_EQ(scheduler.now(), 11.0);
}

TEST(ManualScheduler, TasksScheduledByTasksRunWithinTheSameAdvance) {
    ManualScheduler scheduler;
    QObject context;
    QStringList runs;
    double setupAt = -1;
    // The inner task is due at 1.0 + 1.5 = 2.5, measured from the clock at the moment it is
    // scheduled.
    scheduler.mainAfter(1.0, &context, [&] {
        setupAt = scheduler.now();
        runs << "setup";
        scheduler.mainAfter(1.5, &context, [&] { runs << "stop spinner"; });
    });
    // 2.4 is reached within one advance, yet the inner task, due at 2.5, must still wait.
    scheduler.advance(2.4);
    EXPECT_EQ(runs, QStringList{"setup"});
    // The clock reads the task's own due time while it runs, not the advance's end point of 2.4.
    EXPECT_DOUBLE_EQ(setupAt, 1.0);
    scheduler.advance(0.1);
    EXPECT_EQ(runs, (QStringList{"setup", "stop spinner"}));
}

TEST(ManualScheduler, EqualDueTimesRunInSchedulingOrder) {
    ManualScheduler scheduler;
    QStringList runs;
    // A null context means the task has no owner to outlive and always runs.
    for (const char* name : {"a", "b", "c"}) scheduler.mainAfter(0.5, nullptr, [&runs, name] { runs << name; });
    scheduler.advance(0.5);
    EXPECT_EQ(runs, (QStringList{"a", "b", "c"}));
}

TEST(ManualScheduler, DropsTasksWhoseContextIsGone) {
    ManualScheduler scheduler;
    int runs = 0;
    auto context = std::make_unique<QObject>();
    scheduler.mainAfter(1.0, context.get(), [&] { ++runs; });
    scheduler.mainAsync(context.get(), [&] { ++runs; });
    // Destroying the context before the clock moves must discard both the timed and the async
    // task.
    context.reset();
    scheduler.advance(5);
    EXPECT_EQ(runs, 0);
}

TEST(Scheduler, SharedCanBeSwappedForAManualClock) {
    // The guard installs a manual scheduler as shared() for its lifetime.
    platform::ScopedManualScheduler manual;
    EXPECT_EQ(&Scheduler::shared(), &manual.get());
    bool ran = false;
    Scheduler::shared().mainAfter(2.0, nullptr, [&] { ran = true; });
    manual->advance(2.0);
    EXPECT_TRUE(ran);
}

TEST(RealScheduler, MainAsyncRunsOnALaterTurnNotRightAway) {
    platform::RealScheduler scheduler;
    QObject context;
    bool ran = false;
    scheduler.mainAsync(&context, [&] { ran = true; });
    EXPECT_FALSE(ran);
    // One pass of the event loop is enough for a queued task.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(RealScheduler, MainAfterFiresAfterItsDelayAndNotForADeadContext) {
    platform::RealScheduler scheduler;
    auto dead = std::make_unique<QObject>();
    QObject alive;
    bool aliveRan = false, deadRan = false;
    QElapsedTimer timer;
    timer.start();
    scheduler.mainAfter(0.05, &alive, [&] { aliveRan = true; });
    // This task is due before the live one, so it would have fired by the time the loop ends if
    // dropping failed.
    scheduler.mainAfter(0.01, dead.get(), [&] { deadRan = true; });
    dead.reset();
    while (!aliveRan && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(aliveRan);
    // 45 rather than 50 ms leaves room for timer rounding.
    EXPECT_GE(timer.elapsed(), 45);
    EXPECT_FALSE(deadRan);
}

TEST(ManualScheduler, AsyncAndAfterShareTheOneQueue) {
    ManualScheduler scheduler;
    QObject context;
    QStringList runs;
    scheduler.after(0.5, &context, [&] { runs << "after"; });
    scheduler.async(&context, [&] { runs << "async"; });
    scheduler.mainAfter(0.5, &context, [&] { runs << "main after"; });
    EXPECT_TRUE(runs.isEmpty());
    // runPending runs only the tasks already due at the current time, so the 0.5 tasks wait.
    scheduler.runPending();
    EXPECT_EQ(runs, QStringList{"async"});
    scheduler.advance(0.5);
    // The plain and the main-thread timed tasks run in the order they were scheduled, as they
    // share one due time.
    EXPECT_EQ(runs, (QStringList{"async", "after", "main after"}));
}

// A context living on a worker thread is that worker's queue.
TEST(RealScheduler, AsyncAndAfterRunOnTheContextsThread) {
    platform::RealScheduler scheduler;
    QThread worker;
    worker.start();
    QObject context;
    // The context is moved before scheduling, so the tasks must follow the context's thread rather
    // than the caller's.
    context.moveToThread(&worker);
    // Atomics, since the worker writes these while this thread polls them.
    std::atomic<QThread*> asyncThread{nullptr}, afterThread{nullptr};
    scheduler.async(&context, [&] { asyncThread = QThread::currentThread(); });
    scheduler.after(0.02, &context, [&] { afterThread = QThread::currentThread(); });
    QElapsedTimer timer;
    timer.start();
    while ((!asyncThread || !afterThread) && timer.elapsed() < 5000) QThread::msleep(5);
    EXPECT_EQ(asyncThread.load(), &worker);
    EXPECT_EQ(afterThread.load(), &worker);
    // The context must die on its own thread.
    QMetaObject::invokeMethod(
        &context, [&] { context.moveToThread(QCoreApplication::instance()->thread()); },
        Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}

}  // namespace
