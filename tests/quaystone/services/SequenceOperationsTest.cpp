/*
 * Tests the generic sequence helpers. sum and average fold any container, and uniqued keeps first
 * occurrences by value or by key. The async* helpers run a block over elements one after another
 * in order, while the concurrent* helpers run blocks in parallel within concurrentWorkerCap and
 * drop results whose block threw. The order test uses Arrivals and Tracked so that each block
 * waits until the next element's result has been moved into the output, which forces all calls to
 * overlap and fixes the order results arrive in.
 */
#include "services/SequenceOperations.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using namespace quaystone;

TEST(Sequences, SumAndAverage) {
    EXPECT_EQ(sum(std::vector<int>{1, 2, 3}), 6);
    EXPECT_EQ(sum(std::vector<int>{}), 0);
    EXPECT_EQ(sum(std::list<double>{0.1, 0.2, 0.3}), (0.0 + 0.1 + 0.2) + 0.3);  // a left fold
    // A QStringList sums by joining its strings in order.
    EXPECT_EQ(sum(QStringList{"a", "b"}), "ab");
    // An empty list averages to 0 rather than dividing by zero, and float input gives a float
    // result.
    EXPECT_EQ(average(std::vector<double>{}), 0.0);
    EXPECT_EQ(average(std::vector<double>{1, 2, 3, 4}), 2.5);
    EXPECT_EQ(average(std::vector<float>{1, 2}), 1.5f);
}

TEST(Sequences, UniquedKeepsFirstOccurrences) {
    EXPECT_EQ(uniqued(std::vector<int>{3, 1, 3, 2, 1}), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(uniqued(std::vector<int>{}), std::vector<int>{});
    struct Item {
        int id;
        QString name;
    };
    const std::vector<Item> items{{1, "a"}, {2, "b"}, {1, "c"}, {3, "b"}};
    // A member pointer or a callable gives the key, and the first element with each key is kept.
    // By id, {1,"a"} stays and {1,"c"} goes; by name, {1,"a"}, {2,"b"} and {1,"c"} stay, while
    // {3,"b"} repeats "b" and goes.
    const auto byId = uniqued(items, &Item::id);
    ASSERT_EQ(byId.size(), 3u);
    EXPECT_EQ(byId[0].name, "a");
    EXPECT_EQ(byId[2].id, 3);
    const auto byName = uniqued(items, [](const Item& item) { return item.name.toStdString(); });
    ASSERT_EQ(byName.size(), 3u);
    EXPECT_EQ(byName[1].id, 2);
    EXPECT_EQ(byName[2].name, "c");
}

TEST(Sequences, OneAfterAnotherKeepOrderAndStopAtTheFirstError) {
    const std::vector<int> numbers{1, 2, 3, 4, 5};
    EXPECT_EQ(asyncMap(numbers, [](int n) { return n * 10; }), (std::vector<int>{10, 20, 30, 40, 50}));
    // The throw at 3 leaves asyncMap and calls stays at 3, so elements 4 and 5 never run.
    int calls = 0;
    EXPECT_THROW(asyncMap(numbers,
                          [&](int n) {
                              ++calls;
                              if (n == 3) throw std::runtime_error("third");
                              return n;
                          }),
                 std::runtime_error);
    EXPECT_EQ(calls, 3);

    // asyncCompactMap drops the nullopt results of the even numbers.
    const auto odd = [](int n) { return n % 2 ? std::optional<int>(n) : std::nullopt; };
    EXPECT_EQ(asyncCompactMap(numbers, odd), (std::vector<int>{1, 3, 5}));
    // Element n gives n % 3 copies of n: 1 once, 2 twice, 3 none, 4 once, 5 twice.
    EXPECT_EQ(asyncFlatMap(numbers, [](int n) { return std::vector<int>(std::size_t(n % 3), n); }),
              (std::vector<int>{1, 2, 2, 4, 5, 5}));

    std::vector<int> visited;
    // asyncForEach likewise stops at the first throw, so only 1 and 2 are visited.
    EXPECT_THROW(asyncForEach(numbers,
                              [&](int n) {
                                  visited.push_back(n);
                                  if (n == 2) throw std::logic_error("second");
                              }),
                 std::logic_error);
    EXPECT_EQ(visited, (std::vector<int>{1, 2}));
}

// 4 is even and would be kept, but its throw drops it instead of ending the filter. 5 is kept by
// the extra rule, giving {2, 5, 6}.
TEST(Sequences, AFilterErrorCountsAsFalse) {
    const auto kept = asyncFilter(std::vector<int>{1, 2, 3, 4, 5, 6}, [](int n) {
        if (n == 4) throw std::runtime_error("four");
        return n % 2 == 0 || n == 5;
    });
    EXPECT_EQ(kept, (std::vector<int>{2, 5, 6}));
}

// Records when a result reaches the list: moving it into the list is the first move it sees.
class Arrivals {
public:
    // Called from worker threads, so it inserts under the lock and wakes every waiter, and each
    // waiter checks its own index.
    void arrive(int index) {
        const std::lock_guard lock(mutex_);
        arrived_.insert(index);
        changed_.notify_all();
    }
    // The bound only turns a hang into a failure.
    bool waitFor(int index) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return arrived_.count(index) > 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<int> arrived_;
};

// Building in place does not report; only the move constructor calls arrive, with the value as the
// index.
struct Tracked {
    Tracked(int v, Arrivals* a) : value(v), arrivals(a) {}
    Tracked(Tracked&& other) noexcept : value(other.value), arrivals(other.arrivals) {
        arrivals->arrive(value);
    }
    Tracked& operator=(Tracked&&) = default;
    int value;
    Arrivals* arrivals;
};

// Each call ends only after the next element's result is in the list, so the calls must all run at
// once and the list comes back reversed.
TEST(ConcurrentSequences, ResultsComeInCompletionOrder) {
    constexpr int count = 8;
    Arrivals arrivals;
    std::vector<int> elements;
    for (int i = 0; i < count; ++i) elements.push_back(i);
    const auto result = concurrentCompactMap(elements, [&](int i) -> std::optional<Tracked> {
        // Element i waits for i+1, and 7 waits for nothing, so 7 finishes first, then 6, and so on
        // down. A timeout returns nullopt, so a wrong schedule shows up as a wrong list instead of
        // a hang.
        if (i + 1 < count && !arrivals.waitFor(i + 1)) return std::nullopt;
        // Elements without a result let the next one go at once.
        if (i == 2 || i == 5) arrivals.arrive(i);
        // The throw is not passed on; its element simply has no result, so 2 and 5 are missing
        // from {7, 6, 4, 3, 1, 0}.
        if (i == 2) throw std::runtime_error("dropped");
        if (i == 5) return std::nullopt;
        return std::optional<Tracked>(std::in_place, i, &arrivals);
    });
    std::vector<int> values;
    for (const Tracked& t : result) values.push_back(t.value);
    EXPECT_EQ(values, (std::vector<int>{7, 6, 4, 3, 1, 0}));
}

// Every 50th completion throws, to show that errors are dropped and the call still returns only
// after all 200 blocks have ended.
TEST(ConcurrentSequences, ForEachReturnsWhenEveryCallHasEndedWithinTheWorkerCap) {
    std::mutex mutex;
    int running = 0, mostAtOnce = 0, done = 0;
    std::vector<int> elements(200, 1);
    concurrentForEach(elements, [&](int) {
        {
            const std::lock_guard lock(mutex);
            mostAtOnce = std::max(mostAtOnce, ++running);
        }
        // Yielding while counted as running gives other calls a chance to start, so mostAtOnce
        // sees real overlap.
        std::this_thread::yield();
        const std::lock_guard lock(mutex);
        --running;
        ++done;
        if (done % 50 == 0) throw std::runtime_error("dropped");
    });
    EXPECT_EQ(done, 200);
    EXPECT_LE(mostAtOnce, int(concurrentWorkerCap));
    // Empty input must call the block zero times and still return.
    concurrentForEach(std::vector<int>{}, [](int) { FAIL(); });
}

}  // namespace
