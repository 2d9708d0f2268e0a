#pragma once

#include "platform/ImageDecoder.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <map>
#include <optional>

namespace lumaveil {

// Pictures read and decoded on a worker, handed back on the main thread, the last one asked for winning:
// a result is held while a newer request is still on its way and dropped once a newer one has landed.
// A job that finds nothing to open (nullopt) overtakes nothing.
class LatestDecode : public QObject {
    Q_OBJECT
public:
    using Job = std::function<std::optional<platform::DecodedImage>()>;
    // The decoded picture or its problem; nullopt when the job found nothing to open.
    using Done = std::function<void(const std::optional<platform::DecodedImage>&)>;

    explicit LatestDecode(QThreadPool* pool = QThreadPool::globalInstance(), QObject* parent = nullptr);

    // Runs `job` on a worker; `done` runs here, on the main thread, unless a newer request wins (a job
    // that found nothing always hears back).
    void start(Job job, Done done);
    // True while any request is on its way.
    bool busy() const { return !pending_.empty(); }

signals:
    void busyChanged(bool busy);

private:
    struct Result {
        quint64 request;
        platform::DecodedImage decoded;
        Done done;
    };
    void land(quint64 request, const std::optional<platform::DecodedImage>& decoded);

    QThreadPool* pool_;
    quint64 lastRequest_ = 0;
    quint64 settled_ = 0;
    std::map<quint64, Done> pending_;
    std::optional<Result> held_;
};

}  // namespace lumaveil
