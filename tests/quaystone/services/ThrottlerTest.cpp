/*
 * Tests Throttler's leading-edge runs under a manual scheduler and manual clock. callAt moves the
 * clock before each call, then drains the scheduler once, so runs lists, in order, the times whose
 * actions were queued. A last test runs once on the real clock and event loop.
 */
#include "platform/Scheduler.h"
#include "services/Clock.h"
#include "services/Throttler.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace quaystone;

class Throttling : public ::testing::Test {
protected:
    platform::ScopedManualScheduler scheduler;
    // Times in the tests are offsets from this start of 1000 seconds.
    ScopedManualClock clock{Date{1000.0}};
    QObject queue;
    QStringList runs;

    // Calls the throttler at each of the given seconds since the start, on the wall clock.
    void callAt(Throttler& throttler, std::initializer_list<double> times) {
        for (double t : times) {
            clock->set(Date{1000.0 + t});
            throttler.throttle([this, t] { runs << QString::number(t); });
        }
        scheduler->runPending();
    }
};

TEST_F(Throttling, RunsOnTheLeadingEdgeAndDropsInsideTheFrame) {
    Throttler throttler(1.0, &queue);
    // 0 runs and opens a one-second frame; 0.5 drops, 1.0 runs exactly a frame later, 1.4 falls in
    // the new frame, and runAt keeps the last run, 1001.
    callAt(throttler, {0.0, 0.5, 1.0, 1.4});
    EXPECT_EQ(runs, (QStringList{"0", "1"}));
    EXPECT_EQ(throttler.runAt(), Date{1001.0});
}

TEST_F(Throttling, ACallExactlyOneFrameLaterRuns) {
    Throttler throttler(0.25, &queue);
    callAt(throttler, {0.0, 0.25, 0.5, 0.625, 0.75});
    EXPECT_EQ(runs, (QStringList{"0", "0.25", "0.5", "0.75"}));
}

TEST_F(Throttling, AZeroFrameRunsEveryCall) {
    Throttler throttler(0.0, &queue);
    callAt(throttler, {0.0, 0.0, 0.1});
    EXPECT_EQ(runs.size(), 3);
}

TEST_F(Throttling, AClockSetBackDropsUntilItPassesTheFrame) {
    Throttler throttler(1.0, &queue);
    // After 10 runs, going back to 5 gives a negative elapsed time and drops; 10.5 is inside the
    // frame and 11 runs.
    callAt(throttler, {10.0, 5.0, 10.5, 11.0});
    EXPECT_EQ(runs, (QStringList{"10", "11"}));
}

TEST_F(Throttling, ANotANumberElapsedTimeDoesNotDrop) {
    Throttler throttler(1.0, &queue);
    // A NaN elapsed time fails every comparison, so it never counts as inside the frame.
    callAt(throttler, {0.0, std::numeric_limits<double>::quiet_NaN()});
    EXPECT_EQ(runs.size(), 2);
}

TEST_F(Throttling, TheActionIsQueuedAndRunsAfterTheThrottlerIsGone) {
    auto throttler = std::make_unique<Throttler>(1.0, &queue);
    throttler->throttle([this] { runs << "queued"; });
    EXPECT_TRUE(runs.isEmpty());
    // The action was queued against queue, so it still runs after the throttler is destroyed.
    throttler.reset();
    scheduler->runPending();
    EXPECT_EQ(runs, QStringList{"queued"});
}

// One real-time run on the system clock: two calls in a row, only the first runs.
TEST(ThrottlerSmoke, DropsTheSecondOfTwoQuickCalls) {
    QObject queue;
    Throttler throttler(60.0, &queue);
    QStringList runs;
    throttler.throttle([&] { runs << "first"; });
    throttler.throttle([&] { runs << "second"; });
    QElapsedTimer timer;
    timer.start();
    while (runs.isEmpty() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // One more pass lets a wrongly queued second action show up before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, QStringList{"first"});
}

}  // namespace
