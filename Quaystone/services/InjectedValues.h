#pragma once

#include "services/InjectionKey.h"

#include <concepts>
#include <utility>

namespace quaystone {

// A named member of the registry, the "key path" that Injected members hold: a type with the value
// type and a static getter and setter, which normally forward to InjectedValues with their key.
//     struct ClockMember {
//         using Value = ClockKey::Value;
//         static Value get() { return InjectedValues::get<ClockKey>(); }
//         static void set(Value value) { InjectedValues::set<ClockKey>(std::move(value)); }
//     };
template <class Member>
concept InjectedKeyPath = requires(typename Member::Value value) {
    { Member::get() } -> std::convertible_to<typename Member::Value>;
    Member::set(std::move(value));
};

// The registry: reads and writes a key's slot, directly or through a named member. An in-place change
// reads once into a temporary, lets the caller change it and writes it back once, also when the
// change throws, so the slot always gets the whole changed value in one write.
class InjectedValues {
public:
    InjectedValues() = delete;

    template <InjectionKey Key>
    static typename Key::Value get() {
        return storedValue<Key>();
    }
    template <InjectionKey Key>
    static void set(typename Key::Value value) {
        storedValue<Key>() = std::move(value);
    }
    template <InjectionKey Key, class Change>
    static void modify(Change&& change) {
        modifyThrough([] { return get<Key>(); }, [](typename Key::Value v) { set<Key>(std::move(v)); },
                      std::forward<Change>(change));
    }

    template <InjectedKeyPath Member>
    static typename Member::Value get() {
        return Member::get();
    }
    template <InjectedKeyPath Member>
    static void set(typename Member::Value value) {
        Member::set(std::move(value));
    }
    template <InjectedKeyPath Member, class Change>
    static void modify(Change&& change) {
        modifyThrough([] { return Member::get(); },
                      [](typename Member::Value v) { Member::set(std::move(v)); },
                      std::forward<Change>(change));
    }

private:
    template <class Get, class Set, class Change>
    static void modifyThrough(Get get, Set set, Change&& change) {
        auto value = get();
        try {
            std::forward<Change>(change)(value);
        } catch (...) {
            set(std::move(value));
            throw;
        }
        set(std::move(value));
    }
};

}  // namespace quaystone
