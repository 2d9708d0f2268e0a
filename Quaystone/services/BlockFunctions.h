#pragma once

#include <optional>
#include <utility>

// Three small helpers that hand values to a block.
namespace quaystone {

// Calls `action` with both values when neither is nothing.
template <class A, class B, class Action>
void ifBoth(const std::optional<A>& a, const std::optional<B>& b, Action&& action) {
    if (a && b) std::forward<Action>(action)(*a, *b);
}

// Calls `block` with the value, then returns the value.
template <class T, class Block>
T applying(T value, Block&& block) {
    std::forward<Block>(block)(std::as_const(value));
    return value;
}

// Lets `block` change a copy and returns the copy; the argument stays as it was.
template <class T, class Block>
T modified(const T& value, Block&& block) {
    T copy = value;
    std::forward<Block>(block)(copy);
    return copy;
}

}  // namespace quaystone
