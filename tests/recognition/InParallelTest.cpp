#include "platform/recognition/InParallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
using namespace std::chrono_literals;

TEST(InParallel, EveryItemRunsOnceSpreadOverTheThreadsTheCallersAmongThem) {
    constexpr std::size_t kItems = 40;
    std::vector<std::atomic<int>> runs(kItems);
    std::mutex mutex;
    std::condition_variable allIn;
    std::set<std::thread::id> threads;
    platform::inParallel(kItems, 4, [&](std::size_t i) {
        ++runs[i];
        // Each item waits until four threads have shown up, so the test does not hang on how a loaded
        // machine schedules them; a thread that never comes leaves the others waiting out the timeout.
        std::unique_lock lock(mutex);
        threads.insert(std::this_thread::get_id());
        allIn.notify_all();
        allIn.wait_for(lock, 5s, [&] { return threads.size() >= 4; });
    });
    for (std::size_t i = 0; i < kItems; ++i) EXPECT_EQ(runs[i], 1) << i;
    EXPECT_EQ(threads.size(), 4u);
    EXPECT_TRUE(threads.count(std::this_thread::get_id()));
}

TEST(InParallel, NoMoreThreadsThanItemsAndNoneForNothing) {
    struct Case {
        std::size_t items;
        unsigned threads;
        std::size_t mostThreads;
    };
    for (const Case c : {Case{0, 4, 0}, Case{1, 4, 1}, Case{3, 8, 3}, Case{5, 0, 1}}) {
        std::mutex mutex;
        std::set<std::thread::id> threads;
        std::atomic<std::size_t> runs{0};
        platform::inParallel(c.items, c.threads, [&](std::size_t) {
            ++runs;
            std::this_thread::sleep_for(2ms);
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        });
        EXPECT_EQ(runs, c.items) << c.items << " items on " << c.threads;
        EXPECT_LE(threads.size(), c.mostThreads) << c.items << " items on " << c.threads;
        if (c.items == 1) {
            EXPECT_TRUE(threads.count(std::this_thread::get_id()));
        }
    }
}

// A failed item's exception comes out once the other threads are done: nothing runs after it returns,
// and the items not yet begun are left alone.
TEST(InParallel, AFailureComesOutAndStopsTheRest) {
    for (const bool callerFails : {true, false}) {
        std::atomic<int> running{0}, begunAfter{0};
        std::atomic<bool> failed{false};
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> thrown{false};
        try {
            platform::inParallel(200, 4, [&](std::size_t) {
                if (failed) ++begunAfter;
                ++running;
                std::this_thread::sleep_for(1ms);
                --running;
                if ((std::this_thread::get_id() == caller) == callerFails && !thrown.exchange(true)) {
                    failed = true;
                    throw std::runtime_error("item failed");
                }
            });
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "item failed");
        }
        EXPECT_EQ(running, 0) << "an item still running after the call returned";
        // The other threads may begin an item or a few while the failing one unwinds, more when a
        // loaded machine parks that thread; without the stop they would take nearly all 200.
        EXPECT_LT(begunAfter, 40) << (callerFails ? "caller" : "helper");
    }
}

}  // namespace
