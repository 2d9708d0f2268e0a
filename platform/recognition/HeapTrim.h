#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// When the heap that recognition freed goes back to the system. A page handed back costs a fault
// when the next screen takes it again, and on some machines those faults were a sixth of a screen's
// time; so between screens read one after another the freed heap stays, up to `keep` bytes more than
// the process held after its last trim, and the rest goes at once. Once recognition has rested for
// `rest`, all of it goes.
class HeapTrim {
public:
    struct Hooks {
        std::function<void()> trim;         // gives the free heap back
        std::function<long()> residentBytes;  // what the process holds now
    };
    // The process's own heap: glibc's malloc_trim and residentBytes().
    static Hooks processHeap();
    // What this process holds in memory now, in bytes (0 when the system doesn't say).
    static long residentBytes();

    HeapTrim(std::chrono::milliseconds rest, long keep, Hooks hooks);
    ~HeapTrim();
    HeapTrim(const HeapTrim&) = delete;
    HeapTrim& operator=(const HeapTrim&) = delete;

    // Around each recognition; any thread, several at once.
    void begin();
    void end();

private:
    void trimLocked(std::unique_lock<std::mutex>& lock);
    void loop();
    const std::chrono::milliseconds rest_;
    const long keep_;
    const Hooks hooks_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int running_ = 0;
    bool owed_ = false;  // freed since the last trim
    bool trimming_ = false;
    bool stopping_ = false;
    long afterTrim_ = 0;  // resident bytes after the last trim
    std::chrono::steady_clock::time_point lastEnd_;
    std::thread thread_;
};

}  // namespace platform
