#pragma once

#include "services/HttpUrlResponse.h"
#include "services/UrlRequest.h"

#include <QByteArray>
#include <QFuture>
#include <QNetworkProxy>
#include <QNetworkRequest>

#include <memory>
#include <optional>

class QThread;

namespace quaystone {

// The library's URL session: one QNetworkAccessManager living in a network thread of its own, so a
// caller on any thread (the main thread included) may wait on a result. Results are futures that
// carry a NetworkError when the transfer fails, and the empty PlatformError when it finishes without an
// HTTP response or an error.
class NetworkSession {
public:
    static constexpr qint64 defaultMaximumBodySize = 64LL * 1024 * 1024;
    static constexpr double defaultRequestDeadline = 300.0;

    struct Configuration {
        // Nothing: the application's proxy settings. Tests pass NoProxy so a proxy in the environment
        // never captures loopback traffic.
        std::optional<QNetworkProxy> proxy;
        // A body longer than this ends the transfer with NetworkError::bodyTooLarge; -1 is no limit.
        // A server that never stops sending must not fill the memory.
        qint64 maximumBodySize = defaultMaximumBodySize;
        // Seconds from sending to the whole answer, whatever arrives meanwhile; past it the transfer ends
        // with NetworkError::deadlineExceeded. Zero or less is no deadline. The request's own timeout
        // only ends a transfer that goes quiet, so a byte now and then would keep one open for ever.
        double requestDeadline = defaultRequestDeadline;
    };

    struct DataResult {
        QByteArray data;
        HttpUrlResponse response;
    };

    NetworkSession();
    explicit NetworkSession(Configuration configuration);
    ~NetworkSession();
    NetworkSession(const NetworkSession&) = delete;
    NetworkSession& operator=(const NetworkSession&) = delete;

    // The process-wide session, made on first use and kept for the life of the process.
    static std::shared_ptr<NetworkSession> shared();

    const Configuration& configuration() const { return configuration_; }

    // Sends the request and resolves with the body and the response head, whatever the status code.
    QFuture<DataResult> asyncData(const UrlRequest& request);

    // The Qt request for one of ours: the timeout as an inactivity timeout, redirects never to a less
    // safe scheme, the header fields as given.
    static QNetworkRequest networkRequest(const UrlRequest& request);

private:
    class Worker;

    Configuration configuration_;
    std::unique_ptr<QThread> thread_;
    Worker* worker_ = nullptr;
};

}  // namespace quaystone
