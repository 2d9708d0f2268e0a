#pragma once

#include "services/InjectedValues.h"

#include <utility>

namespace quaystone {

// A member of a consuming object that reads and writes one registry member. It stores nothing: every
// access goes to the registry, so all copies, in any object, see the same slot at once.
template <InjectedKeyPath Member>
class Injected {
public:
    using Value = typename Member::Value;

    Value value() const { return InjectedValues::get<Member>(); }
    void setValue(Value value) { InjectedValues::set<Member>(std::move(value)); }
    // One read and one write, also when `change` throws.
    template <class Change>
    void modify(Change&& change) {
        InjectedValues::modify<Member>(std::forward<Change>(change));
    }
};

}  // namespace quaystone
