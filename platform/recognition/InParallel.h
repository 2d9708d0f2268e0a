#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <future>
#include <vector>

namespace platform {

// Runs work(i) for every i in [0, count) on up to `threads` threads, the calling thread one of them,
// and returns once every item is done. For short bursts of independent work, such as a screen's line
// crops: each thread takes the next item in turn, so items of uneven cost spread over the threads.
// An exception from an item comes out of here once the other threads have stopped.
template <typename Work>
void inParallel(std::size_t count, unsigned threads, const Work& work) {
    std::atomic<std::size_t> next{0};
    const auto drain = [&] {
        try {
            for (std::size_t i = next++; i < count; i = next++) work(i);
        } catch (...) {
            next = count;  // the other threads stop after the item in hand
            throw;
        }
    };
    std::vector<std::future<void>> helpers;
    const std::size_t others = std::min<std::size_t>(std::max(threads, 1u), std::max<std::size_t>(count, 1)) - 1;
    for (std::size_t t = 0; t < others; ++t) helpers.push_back(std::async(std::launch::async, drain));
    try {
        drain();
    } catch (...) {
        for (auto& h : helpers) h.wait();
        throw;
    }
    for (auto& h : helpers) h.get();
}

}  // namespace platform
