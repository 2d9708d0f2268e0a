/*
 * Decides when freed heap goes back to the system, around recognitions counted by begin() and
 * end(). Each end() trims at once if nothing else runs and resident memory exceeds the post-trim
 * mark plus keep_; otherwise a trim stays owed. A background thread waits until one is owed,
 * nothing runs and rest_ has passed since the last end, then trims.
 */
#include "HeapTrim.h"

#include <cstdio>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

long HeapTrim::residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // statm gives total pages, then resident pages; a failed read yields 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

HeapTrim::Hooks HeapTrim::processHeap() {
    return {[] {
#ifdef __GLIBC__
                malloc_trim(0);
#endif
            },
            &HeapTrim::residentBytes};
}

HeapTrim::HeapTrim(std::chrono::milliseconds rest, long keep, Hooks hooks)
    : rest_(rest), keep_(keep), hooks_(std::move(hooks)), afterTrim_(hooks_.residentBytes()),
      thread_(&HeapTrim::loop, this) {}

HeapTrim::~HeapTrim() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void HeapTrim::begin() {
    std::lock_guard lock(mutex_);
    ++running_;
}

void HeapTrim::end() {
    {
        std::unique_lock lock(mutex_);
        --running_;
        owed_ = true;
        lastEnd_ = std::chrono::steady_clock::now();
        // Only with no other recognition reading: its pages would be handed back under it.
        if (running_ == 0 && !trimming_ && hooks_.residentBytes() > afterTrim_ + keep_) trimLocked(lock);
    }
    wake_.notify_one();
}

void HeapTrim::trimLocked(std::unique_lock<std::mutex>& lock) {
    owed_ = false;
    trimming_ = true;
    // Unlocked during the trim so begin() and end() on other threads don't wait; trimming_ keeps a
    // second trim from starting meanwhile.
    lock.unlock();
    hooks_.trim();
    const long resident = hooks_.residentBytes();
    lock.lock();
    trimming_ = false;
    afterTrim_ = resident;
}

void HeapTrim::loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!owed_ || running_ > 0 || trimming_) {
            wake_.wait(lock);
            continue;
        }
        const auto due = lastEnd_ + rest_;
        if (std::chrono::steady_clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        trimLocked(lock);
    }
}

}  // namespace platform
