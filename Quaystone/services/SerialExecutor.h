#pragma once

#include "services/Futures.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>

namespace quaystone {

// One worker thread that runs jobs one at a time in the order given: the library's actors keep their
// state on one of these. A job's exception travels unchanged in its future.
class SerialExecutor {
public:
    SerialExecutor() {
        pool_.setMaxThreadCount(1);
        pool_.setExpiryTimeout(-1);
    }
    ~SerialExecutor() { pool_.waitForDone(); }
    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;

    template <class Work>
    auto run(Work work) -> QFuture<std::invoke_result_t<Work&>> {
        using T = std::invoke_result_t<Work&>;
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        pool_.start([promise, work = std::move(work)]() mutable { settle(*promise, work); });
        return future;
    }

    // For continuations: `future.then(executor.pool(), ...)` runs on this executor.
    QThreadPool* pool() { return &pool_; }

private:
    QThreadPool pool_;
};

}  // namespace quaystone
