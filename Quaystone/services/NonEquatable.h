#pragma once

#include <cstddef>
#include <functional>

namespace quaystone {

// A field that a record's equality and hashing don't see: every two values are equal and hash alike.
template <class Value>
struct NonEquatable {
    Value wrappedValue{};

    friend bool operator==(const NonEquatable&, const NonEquatable&) { return true; }
};

// Feeding one to a hash adds nothing.
template <class Value>
std::size_t qHash(const NonEquatable<Value>&, std::size_t seed = 0) noexcept {
    return seed;
}

}  // namespace quaystone

template <class Value>
struct std::hash<quaystone::NonEquatable<Value>> {
    std::size_t operator()(const quaystone::NonEquatable<Value>&) const noexcept { return 0; }
};
