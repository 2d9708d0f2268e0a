#pragma once

#include <exception>
#include <optional>
#include <utility>
#include <variant>

namespace quaystone {

// The state of a resource that loads asynchronously. Only a load that has not started can begin
// loading; a finished or failed state is never reset by startLoading().
template <class T>
class ResourceState {
public:
    static ResourceState success(T value) { return ResourceState(Success{std::move(value)}); }
    static ResourceState failure(std::exception_ptr error) {
        return ResourceState(Failure{std::move(error)});
    }
    static ResourceState notStarted() { return ResourceState(NotStarted{}); }
    static ResourceState loading() { return ResourceState(Loading{}); }

    bool isNotStarted() const { return std::holds_alternative<NotStarted>(state_); }
    bool isLoading() const { return std::holds_alternative<Loading>(state_); }
    // The loaded value of a success, else nothing.
    std::optional<T> value() const {
        if (const auto* success = std::get_if<Success>(&state_)) return success->value;
        return std::nullopt;
    }
    // The error of a failure, else a null pointer.
    std::exception_ptr error() const {
        if (const auto* failure = std::get_if<Failure>(&state_)) return failure->error;
        return nullptr;
    }

    void startLoading() {
        if (isNotStarted()) state_ = Loading{};
    }

private:
    struct Success {
        T value;
    };
    struct Failure {
        std::exception_ptr error;
    };
    struct NotStarted {};
    struct Loading {};

    template <class State>
    explicit ResourceState(State state) : state_(std::move(state)) {}

    std::variant<Success, Failure, NotStarted, Loading> state_;
};

}  // namespace quaystone
