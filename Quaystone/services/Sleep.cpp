/*
 * Converts a span in seconds to nanoseconds, then blocks on a condition variable that nothing
 * notifies. Each wait ends only when the stop token is asked to stop or the step runs out.
 */
#include "services/Sleep.h"

#include "services/CancellationError.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace quaystone {

std::uint64_t sleepNanoseconds(double seconds) {
    constexpr double twoTo64 = 18446744073709551616.0;
    const double nanoseconds = seconds * 1'000'000'000.0;
    // Tiny negatives pass: -0.5 ns is above the -1 ns limit and returns 0 below.
    if (!std::isfinite(nanoseconds) || seconds <= -0.000000001 || nanoseconds >= twoTo64)
        throw std::invalid_argument("sleep: the span is not a number of nanoseconds between 0 and 2^64");
    return nanoseconds <= 0.0 ? 0 : std::uint64_t(nanoseconds);
}

void sleep(double seconds, std::stop_token token) {
    std::uint64_t remaining = sleepNanoseconds(seconds);
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Waits go in day-long slices: a steady-clock deadline of 2^64 ns would overflow.
    constexpr std::uint64_t slice = 86'400'000'000'000ULL;
    // The loop runs at least once, so sleep(0) still throws when the token has already been asked
    // to stop.
    do {
        if (token.stop_requested()) throw CancellationError();
        const auto step = std::chrono::nanoseconds(std::min(remaining, slice));
        const auto start = std::chrono::steady_clock::now();
        // The predicate is always false, so wait_for returns false even on a stop; the later stop
        // check is what tells a stop apart from a timeout.
        if (wake.wait_for(lock, token, step, [] { return false; }) || token.stop_requested())
            throw CancellationError();
        const auto waited = std::uint64_t(std::max<std::int64_t>(
            0, std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                   .count()));
        // Subtracts the time actually measured, so a wait that ends early loops again; two days,
        // for example, is waited as two full slices.
        remaining = waited >= remaining ? 0 : remaining - waited;
    } while (remaining > 0);
}

}  // namespace quaystone
