/*
 * Tests Debouncer, which runs only the latest requested action once its delay has passed, and
 * DebounceObject, which republishes its text as debouncedText after a quiet period. The fixtures
 * install a manual scheduler, so time moves only through advance or runPending and each check sees
 * a fixed instant. The last test runs on the real event loop instead. A pending action is tied to
 * its queue object, not to the Debouncer.
 */
#include "platform/Scheduler.h"
#include "services/DebounceObject.h"
#include "services/Debouncer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace quaystone;

class Debouncing : public ::testing::Test {
protected:
    // Declared before the queue, so it is built first and destroyed last.
    platform::ScopedManualScheduler scheduler;
    QObject queue;
    QStringList runs;
    // Makes an action that appends its name to runs, so tests can check which actions ran and in
    // what order.
    Debouncer::Action record(const QString& name) {
        return [this, name] { runs << name; };
    }
};

TEST_F(Debouncing, OnlyTheLastRequestRunsTheDelayAfterIt) {
    Debouncer debouncer(3.0, &queue);
    debouncer.debounce(record("first"));
    scheduler->advance(1.0);
    debouncer.debounce(record("second"));
    // The second request restarted the wait, so the run is due at 1.0 + 3.0 = 4.0, and only 3.999
    // has passed.
    scheduler->advance(2.999);
    EXPECT_TRUE(runs.isEmpty());
    scheduler->advance(0.001);
    EXPECT_EQ(runs, QStringList{"second"});
    // The first request was replaced, so nothing more runs later.
    scheduler->advance(10);
    EXPECT_EQ(runs, QStringList{"second"});
}

TEST_F(Debouncing, CancelPendingStopsTheWaitingActionOnly) {
    Debouncer debouncer(1.0, &queue);
    debouncer.cancelPending();  // before any request: no effect
    debouncer.debounce(record("cancelled"));
    scheduler->advance(0.5);
    debouncer.cancelPending();
    scheduler->advance(5);
    EXPECT_TRUE(runs.isEmpty());

    debouncer.debounce(record("later"));
    scheduler->advance(1.0);
    EXPECT_EQ(runs, QStringList{"later"});
    debouncer.cancelPending();  // after the run: no effect
    scheduler->advance(5);
    EXPECT_EQ(runs, QStringList{"later"});
}

TEST_F(Debouncing, ADelayOfZeroNeverRunsInsideTheCall) {
    // A zero delay still goes through the scheduler, so the action waits for runPending.
    Debouncer debouncer(0.0, &queue);
    debouncer.debounce(record("zero"));
    EXPECT_TRUE(runs.isEmpty());
    scheduler->runPending();
    EXPECT_EQ(runs, QStringList{"zero"});
}

TEST_F(Debouncing, ARequestFromARunningActionSchedulesANewRun) {
    Debouncer debouncer(1.0, &queue);
    debouncer.debounce([&] {
        debouncer.cancelPending();  // cancelling the running item does not stop it
        debouncer.debounce(record("inner"));
        runs << "outer";
    });
    // The request made during the run is due one second later, at 2.0.
    scheduler->advance(1.0);
    EXPECT_EQ(runs, QStringList{"outer"});
    scheduler->advance(1.0);
    EXPECT_EQ(runs, (QStringList{"outer", "inner"}));
}

TEST_F(Debouncing, AReleasedDebouncerStillRunsItsPendingAction) {
    auto debouncer = std::make_unique<Debouncer>(2.0, &queue);
    debouncer->debounce(record("orphan"));
    // Destroying the debouncer leaves the scheduled run in place, because the run belongs to the
    // queue.
    debouncer.reset();
    scheduler->advance(2.0);
    EXPECT_EQ(runs, QStringList{"orphan"});
}

TEST_F(Debouncing, TheActionDiesWithItsQueue) {
    auto ownQueue = std::make_unique<QObject>();
    Debouncer debouncer(1.0, ownQueue.get());
    debouncer.debounce(record("gone"));
    // Deleting the queue drops its pending action, so the action never runs.
    ownQueue.reset();
    scheduler->advance(2.0);
    EXPECT_TRUE(runs.isEmpty());
}

class DebouncedText : public ::testing::Test {
protected:
    platform::ScopedManualScheduler scheduler;
};

TEST_F(DebouncedText, TheInitialEmptyTextArrivesOnceAfterTheDelay) {
    DebounceObject object(0.3);
    QSignalSpy settled(&object, &DebounceObject::debouncedTextChanged);
    QSignalSpy announced(&object, &DebounceObject::aboutToChange);
    // A fresh object starts waiting on construction with its empty text and settles once, after
    // 0.3.
    scheduler->advance(0.29);
    EXPECT_EQ(settled.count(), 0);
    scheduler->advance(0.01);
    ASSERT_EQ(settled.count(), 1);
    EXPECT_EQ(settled.at(0).at(0).toString(), QString());
    // aboutToChange fires before the debounced value is written.
    EXPECT_EQ(announced.count(), 1);
    scheduler->advance(5);
    EXPECT_EQ(settled.count(), 1);
}

TEST_F(DebouncedText, XThenYThenXSettlesOnXOnceEvenWhenUnchanged) {
    DebounceObject object(0.3);
    scheduler->advance(0.3);
    object.setText("x");
    scheduler->advance(0.3);
    ASSERT_EQ(object.debouncedText(), "x");

    QSignalSpy settled(&object, &DebounceObject::debouncedTextChanged);
    QStringList seenBeforeChange;
    QObject::connect(&object, &DebounceObject::aboutToChange,
                     [&] { seenBeforeChange << object.debouncedText(); });
    object.setText("y");
    scheduler->advance(0.1);
    object.setText("x");
    // The last setText, at 0.1, restarted the wait, so the value settles at 0.4.
    scheduler->advance(0.29);
    EXPECT_EQ(settled.count(), 0);
    scheduler->advance(0.01);
    ASSERT_EQ(settled.count(), 1);
    // The signal fires even though the settled text equals the old one.
    EXPECT_EQ(settled.at(0).at(0).toString(), "x");
    EXPECT_EQ(object.debouncedText(), "x");
    EXPECT_EQ(object.text(), "x");
    // Two text assignments and one settled assignment, each announced before the change.
    EXPECT_EQ(seenBeforeChange, (QStringList{"x", "x", "x"}));
}

TEST_F(DebouncedText, AConsecutiveDuplicateDoesNotRestartTheWait) {
    DebounceObject object(0.3);
    object.setText("a");
    scheduler->advance(0.2);
    // Setting the current text again is ignored, so the wait that began at 0 still ends at 0.3.
    object.setText("a");
    scheduler->advance(0.1);
    EXPECT_EQ(object.debouncedText(), "a");
}

TEST_F(DebouncedText, APendingValueIsLostWithTheObject) {
    auto object = std::make_unique<DebounceObject>(0.3);
    object->setText("lost");
    object.reset();
    scheduler->advance(1.0);
    // Deleting the object takes its pending timer out of the scheduler.
    EXPECT_EQ(scheduler->pendingCount(), 0);
}

// One real-time run: the queue's own timer does the waiting.
TEST(DebouncerSmoke, RunsTheLastActionOnTheRealEventLoop) {
    QObject queue;
    Debouncer debouncer(0.02, &queue);
    QStringList runs;
    debouncer.debounce([&] { runs << "first"; });
    debouncer.debounce([&] { runs << "last"; });
    QElapsedTimer timer;
    timer.start();
    // Waits up to five seconds in slices of 50 ms, so a slow machine still sees the run.
    while (runs.isEmpty() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(runs, QStringList{"last"});
}

}  // namespace
