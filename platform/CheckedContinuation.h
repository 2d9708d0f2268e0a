#pragma once

#include <QFuture>
#include <QPromise>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>

namespace platform {

// The one way back from a callback into a future. A second resumption is reported under the label
// and dropped; a continuation dropped without one is reported and resumes with an empty value, so
// nobody waits forever.
template <class T>
class CheckedContinuation {
public:
    explicit CheckedContinuation(QString label) : state_(std::make_shared<State>(std::move(label))) {}

    QFuture<T> future() const { return state_->promise.future(); }

    void resume(T value) const {
        if (state_->resumed.exchange(true)) {
            qWarning("%s: continuation resumed more than once", qUtf8Printable(state_->label));
            return;
        }
        state_->promise.addResult(std::move(value));
        state_->promise.finish();
    }

private:
    struct State {
        explicit State(QString text) : label(std::move(text)) { promise.start(); }
        ~State() {
            if (resumed.exchange(true)) return;
            qWarning("%s: continuation dropped without resuming", qUtf8Printable(label));
            promise.addResult(T{});
            promise.finish();
        }
        QString label;
        QPromise<T> promise;
        std::atomic<bool> resumed{false};
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform
