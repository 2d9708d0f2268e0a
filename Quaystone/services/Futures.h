#pragma once

#include <QFuture>
#include <QPromise>

#include <exception>
#include <type_traits>
#include <utility>

namespace quaystone {

// A future that has already failed with `error` (Qt 6.4 has no ready-made exceptional future).
template <class T>
QFuture<T> failedFuture(std::exception_ptr error) {
    QPromise<T> promise;
    QFuture<T> future = promise.future();
    promise.start();
    promise.setException(std::move(error));
    promise.finish();
    return future;
}

template <class T>
QFuture<T> readyFuture(T value) {
    QPromise<T> promise;
    QFuture<T> future = promise.future();
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return future;
}

// Runs `work` and settles the promise with its result or with the exception it threw, unchanged.
template <class T, class Work>
void settle(QPromise<T>& promise, Work&& work) {
    try {
        if constexpr (std::is_void_v<T>) {
            work();
        } else {
            promise.addResult(work());
        }
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
}

}  // namespace quaystone
