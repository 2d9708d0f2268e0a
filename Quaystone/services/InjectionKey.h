#pragma once

#include <concepts>

namespace quaystone {

// A key type of the injection registry: it names the value type and its default. Each key owns one
// process-wide slot, holding the default until the first write. No locking: callers keep to one
// thread (the main thread for anything the interface reads).
//     struct ClockKey { using Value = std::shared_ptr<Clock>; static Value defaultValue() { ... } };
template <class Key>
concept InjectionKey = requires {
    typename Key::Value;
    { Key::defaultValue() } -> std::convertible_to<typename Key::Value>;
};

// The key's slot (its stored value), made from the default on first use.
template <InjectionKey Key>
typename Key::Value& storedValue() {
    static typename Key::Value value = Key::defaultValue();
    return value;
}

}  // namespace quaystone
