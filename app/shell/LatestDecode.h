#pragma once

#include "platform/ImageDecoder.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace lumaveil {

// Pictures read and decoded on a worker, handed back on the main thread, the last one asked for winning:
// a result is held while a newer request is still on its way and dropped once a newer one has landed.
// A job that finds nothing to open (nullopt) overtakes nothing. A job asks between its steps whether a
// newer request was made and stops there, so superseded pictures cost little time and memory.
class LatestDecode : public QObject {
    Q_OBJECT
public:
    // Asked by a job on its worker between reading, decoding and fitting: true once a newer request was made.
    // A job that heard true ends its request as dropped, whatever it returns.
    using Superseded = std::function<bool()>;
    using Job = std::function<std::optional<platform::DecodedImage>(const Superseded& superseded)>;
    // The decoded picture or its problem; nullopt when the job found nothing to open.
    using Done = std::function<void(const std::optional<platform::DecodedImage>&)>;
    // A request that never reaches `done`: overtaken by a newer one, or stopped for it.
    using Dropped = std::function<void()>;

    explicit LatestDecode(QThreadPool* pool = QThreadPool::globalInstance(), QObject* parent = nullptr);

    // Runs `job` on a worker; `done` runs here, on the main thread, unless a newer request wins (a job
    // that found nothing always hears back), and then `dropped` runs here instead.
    void start(Job job, Done done, Dropped dropped = {});
    // True while any request is on its way.
    bool busy() const { return !pending_.empty(); }

signals:
    void busyChanged(bool busy);

private:
    struct Request {
        Done done;
        Dropped dropped;
    };
    struct Result {
        quint64 request;
        platform::DecodedImage decoded;
        Request callbacks;
    };
    void land(quint64 request, const std::optional<platform::DecodedImage>& decoded, bool stopped);

    QThreadPool* pool_;
    quint64 lastRequest_ = 0;
    // The last request as the workers see it.
    std::shared_ptr<std::atomic<quint64>> latest_ = std::make_shared<std::atomic<quint64>>(0);
    quint64 settled_ = 0;
    std::map<quint64, Request> pending_;
    std::optional<Result> held_;
};

}  // namespace lumaveil
