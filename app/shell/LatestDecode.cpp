#include "LatestDecode.h"

#include <QCoreApplication>
#include <QPointer>

namespace lumaveil {

LatestDecode::LatestDecode(QThreadPool* pool, QObject* parent) : QObject(parent), pool_(pool) {}

void LatestDecode::start(Job job, Done done) {
    const bool wasBusy = busy();
    const quint64 request = ++lastRequest_;
    pending_.emplace(request, std::move(done));
    if (!wasBusy) emit busyChanged(true);
    QPointer<LatestDecode> self(this);
    pool_->start([self, request, job = std::move(job)] {
        const std::optional<platform::DecodedImage> decoded = job();
        // The application, not `self`, carries the call: `self` may be gone by the time it runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, request, decoded] { if (self) self->land(request, decoded); },
            Qt::QueuedConnection);
    });
}

void LatestDecode::land(quint64 request, const std::optional<platform::DecodedImage>& decoded) {
    const auto it = pending_.find(request);
    if (it == pending_.end()) return;
    Done done = std::move(it->second);
    pending_.erase(it);
    Done foundNothing;
    if (!decoded) foundNothing = std::move(done);
    else if (request > settled_ && (!held_ || held_->request < request)) held_ = Result{request, *decoded, std::move(done)};

    // The held result waits for any newer request still on its way: that one wins unless it finds nothing.
    std::optional<Result> ready;
    if (held_ && (pending_.empty() || pending_.rbegin()->first < held_->request)) {
        ready = std::move(held_);
        held_.reset();
        settled_ = ready->request;
    }
    if (!busy()) emit busyChanged(false);
    if (foundNothing) foundNothing(std::nullopt);
    if (ready) ready->done(ready->decoded);
}

}  // namespace lumaveil
