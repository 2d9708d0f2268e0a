#include "platform/recognition/HeapTrim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
using namespace std::chrono_literals;
constexpr long kMB = 1 << 20;

// A heap whose resident size the test sets; a trim gives back all but `live`.
struct FakeHeap {
    std::atomic<long> resident{100 * kMB};
    std::atomic<long> live{100 * kMB};
    std::atomic<int> trims{0};
    platform::HeapTrim::Hooks hooks() {
        return {[this] {
                    ++trims;
                    resident = live.load();
                },
                [this] { return resident.load(); }};
    }
};

template <typename F>
bool eventually(F done) {
    for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(10ms);
    return done();
}

// Between screens the freed heap stays up to `keep` above what the last trim left; more goes at once.
TEST(HeapTrim, KeepsTheFreedHeapUpToItsBoundBetweenScreens) {
    struct Case {
        long grownMB;
        int trims;
    };
    for (const Case c : {Case{0, 0}, Case{20, 0}, Case{48, 0}, Case{49, 1}, Case{200, 1}}) {
        FakeHeap heap;
        platform::HeapTrim trim(10s, 48 * kMB, heap.hooks());
        trim.begin();
        heap.resident += c.grownMB * kMB;
        trim.end();
        EXPECT_EQ(heap.trims, c.trims) << c.grownMB << " MB grown";
    }
}

// The bound counts from what the last trim left, so engines started since (live memory) move it.
TEST(HeapTrim, TheBoundCountsFromWhatTheLastTrimLeft) {
    FakeHeap heap;
    platform::HeapTrim trim(10s, 48 * kMB, heap.hooks());
    trim.begin();
    heap.live = 180 * kMB;  // an engine started
    heap.resident = 200 * kMB;
    trim.end();
    ASSERT_EQ(heap.trims, 1);
    EXPECT_EQ(heap.resident, 180 * kMB);
    trim.begin();
    heap.resident = 220 * kMB;  // 40 MB freed on top of the new live size: kept
    trim.end();
    EXPECT_EQ(heap.trims, 1);
}

// Never while another recognition still reads: its pages would go from under it.
TEST(HeapTrim, NeverTrimsUnderARunningRecognition) {
    FakeHeap heap;
    platform::HeapTrim trim(100ms, 10 * kMB, heap.hooks());
    trim.begin();
    trim.begin();
    heap.resident += 100 * kMB;
    trim.end();
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(heap.trims, 0);
    trim.end();
    EXPECT_EQ(heap.trims, 1) << "the last one to end trims what is over the bound";
}

// Once recognition rests, everything goes, once; screens read back to back keep the heap.
TEST(HeapTrim, TrimsOnceAfterRestingAndNotBetweenScreensReadBackToBack) {
    FakeHeap heap;
    platform::HeapTrim trim(200ms, 48 * kMB, heap.hooks());
    for (int screen = 0; screen < 5; ++screen) {
        trim.begin();
        heap.resident = 130 * kMB;
        trim.end();
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(heap.trims, 0);
    EXPECT_TRUE(eventually([&] { return heap.trims == 1; }));
    EXPECT_EQ(heap.resident, 100 * kMB);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(heap.trims, 1) << "trimmed again with nothing read since";
}

// Destroyed while a trim is owed: it stops at once, without trimming.
TEST(HeapTrim, StopsPromptlyWhileATrimIsOwed) {
    FakeHeap heap;
    const auto start = std::chrono::steady_clock::now();
    {
        platform::HeapTrim trim(10s, 48 * kMB, heap.hooks());
        trim.begin();
        trim.end();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(heap.trims, 0);
}

}  // namespace
