/*
 * Runs each decode job on a pool worker and sends its outcome back through the application's event
 * loop to land, which keeps only the newest result. Request numbers rise by one per start. latest_
 * is shared with the workers so a job can stop early, while pending_, held_ and settled_ live on
 * the main thread and decide which callback runs.
 */
#include "LatestDecode.h"

#include <QCoreApplication>
#include <QPointer>

#include <vector>

namespace lumaveil {

LatestDecode::LatestDecode(QThreadPool* pool, QObject* parent) : QObject(parent), pool_(pool) {}

void LatestDecode::start(Job job, Done done, Dropped dropped) {
    const bool wasBusy = busy();
    const quint64 request = ++lastRequest_;
    *latest_ = request;
    pending_.emplace(request, Request{std::move(done), std::move(dropped)});
    // wasBusy was read before the emplace, so busyChanged(true) fires only for the first request
    // of a busy run.
    if (!wasBusy) emit busyChanged(true);
    QPointer<LatestDecode> self(this);
    pool_->start([self, request, latest = latest_, job = std::move(job)] {
        bool stopped = false;
        const Superseded superseded = [&stopped, &latest, request] {
            // Latches: once a newer request is seen, stopped stays true and is what land hears; a
            // job that never asks is not marked stopped.
            return stopped = stopped || *latest > request;
        };
        const std::optional<platform::DecodedImage> decoded = job(superseded);
        // The application, not `self`, carries the call: `self` may be gone by the time it runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, request, decoded, stopped] {
                if (self) self->land(request, decoded, stopped);
            },
            Qt::QueuedConnection);
    });
}

void LatestDecode::land(quint64 request, const std::optional<platform::DecodedImage>& decoded, bool stopped) {
    const auto it = pending_.find(request);
    if (it == pending_.end()) return;
    Request callbacks = std::move(it->second);
    pending_.erase(it);
    std::vector<Dropped> dropped;
    Done foundNothing;
    if (stopped) {
        dropped.push_back(std::move(callbacks.dropped));
    } else if (!decoded) {
        foundNothing = std::move(callbacks.done);
    } else if (request > settled_ && (!held_ || held_->request < request)) {
        if (held_) dropped.push_back(std::move(held_->callbacks.dropped));
        held_ = Result{request, *decoded, std::move(callbacks)};
    } else {
        dropped.push_back(std::move(callbacks.dropped));
    }

    // The held result waits for any newer request still on its way: that one wins unless it finds nothing.
    std::optional<Result> ready;
    if (held_ && (pending_.empty() || pending_.rbegin()->first < held_->request)) {
        ready = std::move(held_);
        held_.reset();
        settled_ = ready->request;
    }
    // The callbacks run last, after the maps and held result are updated, so a callback that calls
    // start sees a consistent state.
    if (!busy()) emit busyChanged(false);
    for (const Dropped& drop : dropped)
        if (drop) drop();
    if (foundNothing) foundNothing(std::nullopt);
    if (ready) ready->callbacks.done(ready->decoded);
}

}  // namespace lumaveil
