#pragma once

#include <cstdint>
#include <stop_token>

namespace quaystone {

// The nanoseconds a sleep of `seconds` waits: seconds × 1e9, rounded toward zero. Spans above
// -1 ns and below 0 wait 0. NaN, infinities, -1 ns or less and 2^64 ns or more have no sound
// conversion and throw std::invalid_argument.
std::uint64_t sleepNanoseconds(double seconds);

// Blocks the calling thread for `seconds`, or throws CancellationError as soon as `token` is
// asked to stop (also when it already was). Bad spans throw as sleepNanoseconds does.
void sleep(double seconds, std::stop_token token = {});

}  // namespace quaystone
