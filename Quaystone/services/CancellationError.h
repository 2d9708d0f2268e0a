#pragma once

#include <stdexcept>

namespace quaystone {

// Thrown by a wait that was cancelled through its stop token.
class CancellationError : public std::runtime_error {
public:
    CancellationError() : std::runtime_error("cancelled") {}
};

}  // namespace quaystone
