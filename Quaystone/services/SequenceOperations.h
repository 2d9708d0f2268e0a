#pragma once

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <ranges>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

// Summaries, duplicate removal, and mapping one element after another or concurrently, for any
// range. Each operation iterates its range once and builds a new vector; the range is not changed.
namespace quaystone {

template <std::ranges::range R>
using RangeValue = std::remove_cvref_t<std::ranges::range_value_t<R>>;

// Zero plus every element, left to right.
template <std::ranges::input_range R>
RangeValue<R> sum(R&& range) {
    RangeValue<R> total{};
    for (auto&& element : range) total = total + element;
    return total;
}

// 0 for an empty range, not a division by zero.
template <std::ranges::sized_range R>
requires std::floating_point<RangeValue<R>> RangeValue<R> average(R&& range) {
    const auto count = std::ranges::size(range);
    if (count == 0) return RangeValue<R>(0);
    return sum(range) / RangeValue<R>(count);
}

// Each element at its first occurrence.
template <std::ranges::input_range R>
std::vector<RangeValue<R>> uniqued(R&& range) {
    std::unordered_set<RangeValue<R>> seen;
    std::vector<RangeValue<R>> result;
    for (auto&& element : range)
        if (seen.insert(element).second) result.push_back(element);
    return result;
}

// Each element whose projected value (a member pointer or any callable) has not been seen before.
template <std::ranges::input_range R, class Projection>
std::vector<RangeValue<R>> uniqued(R&& range, Projection projection) {
    using Key = std::remove_cvref_t<std::invoke_result_t<Projection&, const RangeValue<R>&>>;
    std::unordered_set<Key> seen;
    std::vector<RangeValue<R>> result;
    for (auto&& element : range)
        if (seen.insert(std::invoke(projection, element)).second) result.push_back(element);
    return result;
}

// One after another: each callback returns before the next element is read. The first exception
// stops the iteration and reaches the caller; the partial result is dropped.
template <std::ranges::input_range R, class Transform>
auto asyncMap(R&& range, Transform transform) {
    std::vector<std::remove_cvref_t<std::invoke_result_t<Transform&, std::ranges::range_reference_t<R>>>>
        result;
    for (auto&& element : range) result.push_back(std::invoke(transform, element));
    return result;
}

// The callback returns an optional; empty results are left out.
template <std::ranges::input_range R, class Transform>
auto asyncCompactMap(R&& range, Transform transform) {
    using Optional = std::remove_cvref_t<std::invoke_result_t<Transform&, std::ranges::range_reference_t<R>>>;
    std::vector<typename Optional::value_type> result;
    for (auto&& element : range)
        if (auto value = std::invoke(transform, element)) result.push_back(std::move(*value));
    return result;
}

// The callback returns a range; its members are appended, range after range.
template <std::ranges::input_range R, class Transform>
auto asyncFlatMap(R&& range, Transform transform) {
    using Inner = std::remove_cvref_t<std::invoke_result_t<Transform&, std::ranges::range_reference_t<R>>>;
    std::vector<RangeValue<Inner>> result;
    for (auto&& element : range) {
        auto inner = std::invoke(transform, element);
        for (auto&& member : inner) result.push_back(std::move(member));
    }
    return result;
}

// Never throws: a predicate that throws counts as false for that element.
template <std::ranges::input_range R, class Predicate>
std::vector<RangeValue<R>> asyncFilter(R&& range, Predicate predicate) {
    std::vector<RangeValue<R>> result;
    for (auto&& element : range) {
        bool keep = false;
        try {
            keep = std::invoke(predicate, element);
        } catch (...) {
        }
        if (keep) result.push_back(element);
    }
    return result;
}

template <std::ranges::input_range R, class Action>
void asyncForEach(R&& range, Action action) {
    for (auto&& element : range) std::invoke(action, element);
}

template <std::ranges::input_range R>
std::vector<RangeValue<R>> collect(R&& range) {
    std::vector<RangeValue<R>> elements;
    for (auto&& element : range) elements.push_back(element);
    return elements;
}

// Up to this many workers at once; the rest of a long list waits for a free one.
inline constexpr std::size_t concurrentWorkerCap = 64;

// Runs work(0) ... work(count - 1), each index on its own worker up to the cap (the calling
// thread is one of them), and returns when all have finished. A worker the system refuses to
// start is simply not added.
inline void runConcurrently(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) work(i);
    };
    std::vector<std::jthread> workers;
    const std::size_t extra = std::min(count, concurrentWorkerCap);
    workers.reserve(extra > 0 ? extra - 1 : 0);
    for (std::size_t k = 1; k < extra; ++k) {
        try {
            workers.emplace_back(worker);
        } catch (const std::system_error&) {
            break;
        }
    }
    worker();
}  // the workers join here

// Calls the action for every element concurrently and returns when all calls have ended; the
// action's exceptions are dropped.
template <std::ranges::input_range R, class Action>
void concurrentForEach(R&& range, Action action) {
    const auto elements = collect(std::forward<R>(range));
    runConcurrently(elements.size(), [&](std::size_t i) {
        try {
            std::invoke(action, elements[i]);
        } catch (...) {
        }
    });
}

// The non-empty results of a concurrent optional-returning callback, in the order the calls
// finished (not the elements' order). A callback that throws gives no result.
template <std::ranges::input_range R, class Transform>
auto concurrentCompactMap(R&& range, Transform transform) {
    using Optional = std::remove_cvref_t<std::invoke_result_t<Transform&, const RangeValue<R>&>>;
    const auto elements = collect(std::forward<R>(range));
    std::vector<typename Optional::value_type> result;
    std::mutex mutex;
    runConcurrently(elements.size(), [&](std::size_t i) {
        try {
            auto value = std::invoke(transform, elements[i]);
            if (!value) return;
            const std::lock_guard lock(mutex);
            result.push_back(std::move(*value));
        } catch (...) {
        }
    });
    return result;
}

}  // namespace quaystone
