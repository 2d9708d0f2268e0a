#include "services/NetworkSession.h"

#include "services/NetworkError.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace quaystone {

namespace {

using Promise = QPromise<NetworkSession::DataResult>;

constexpr qint64 readBufferBytes = 1024 * 1024;

// Qt reports many HTTP statuses as reply errors (404 as ContentNotFoundError, 400 and 418 as protocol
// errors); those are answers. Network-layer and proxy errors (codes below 200: refused, closed early,
// timed out) are failed transfers even after a status line.
bool isHttpLevel(QNetworkReply::NetworkError error) {
    const int code = int(error);
    return code == QNetworkReply::NoError || code >= 200;
}

QNetworkReply* start(QNetworkAccessManager& manager, const UrlRequest& request) {
    const QNetworkRequest networkRequest = NetworkSession::networkRequest(request);
    const QByteArray verb =
        request.httpMethod.isEmpty() ? QByteArrayLiteral("GET") : request.httpMethod.toUtf8();
    if (verb == "HEAD") return manager.head(networkRequest);
    if (verb == "GET" && !request.httpBody) return manager.get(networkRequest);
    return manager.sendCustomRequest(networkRequest, verb, request.httpBody.value_or(QByteArray()));
}

}  // namespace

class NetworkSession::Worker : public QObject {
public:
    explicit Worker(NetworkSession::Configuration configuration) : configuration_(std::move(configuration)) {}

    void send(const UrlRequest& request, std::shared_ptr<Promise> promise) {
        QNetworkReply* reply = start(manager(), request);
        replies_.insert(reply);
        auto transfer = std::make_shared<Transfer>();
        if (configuration_.maximumBodySize >= 0) watchSize(reply, transfer);
        if (configuration_.requestDeadline > 0) watchDeadline(reply, transfer);
        connect(reply, &QNetworkReply::finished, this, [this, reply, promise, transfer] {
            replies_.remove(reply);
            finish(*reply, *promise, *transfer);
            reply->deleteLater();
        });
    }

    // Ends every transfer under way, so no caller waits on a session that is going away.
    void shutDown() {
        const auto replies = replies_;
        for (QNetworkReply* reply : replies) reply->abort();
        delete manager_;
        manager_ = nullptr;
    }

private:
    QNetworkAccessManager& manager() {
        if (!manager_) {
            manager_ = new QNetworkAccessManager(this);
            if (configuration_.proxy) manager_->setProxy(*configuration_.proxy);
        }
        return *manager_;
    }

    // The body as it arrives, and the limit that ended the transfer, if one did.
    struct Transfer {
        QByteArray body;
        std::optional<NetworkError> stopped;
    };
    using TransferPtr = std::shared_ptr<Transfer>;

    // The first limit reached ends the transfer and is what the caller hears.
    static void stop(QNetworkReply* reply, Transfer& transfer, const NetworkError& why) {
        if (transfer.stopped) return;
        transfer.stopped = why;
        reply->abort();
    }

    void watchSize(QNetworkReply* reply, const TransferPtr& transfer) {
        const qint64 limit = configuration_.maximumBodySize;
        connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer, limit] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > limit) stop(reply, *transfer, NetworkError::bodyTooLarge(limit));
        });
        // Qt reads ahead without bound unless its buffer is capped and drained: then a server that never
        // stops costs the cap and one buffer, not what it manages to send before the first check.
        reply->setReadBufferSize(readBufferBytes);
        connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer, limit] {
            if (transfer->stopped) return;
            transfer->body += reply->readAll();
            if (transfer->body.size() > limit) stop(reply, *transfer, NetworkError::bodyTooLarge(limit));
        });
    }

    void watchDeadline(QNetworkReply* reply, const TransferPtr& transfer) {
        const double seconds = configuration_.requestDeadline;
        const double ms = std::min(seconds * 1000.0, double(std::numeric_limits<int>::max()));
        // The timer belongs to the reply, so it goes with it.
        QTimer::singleShot(std::max(1, int(ms)), reply, [reply, transfer, seconds] {
            stop(reply, *transfer, NetworkError::deadlineExceeded(seconds));
        });
    }

    static void finish(QNetworkReply& reply, Promise& promise, Transfer& transfer) {
        const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (transfer.stopped) {
            fail(promise, *transfer.stopped);
        } else if (status.isValid() && isHttpLevel(reply.error())) {
            HttpUrlResponse head{reply.url(), status.toInt(), reply.rawHeaderPairs()};
            transfer.body += reply.readAll();
            promise.addResult(NetworkSession::DataResult{std::move(transfer.body), std::move(head)});
        } else if (reply.error() != QNetworkReply::NoError) {
            fail(promise, NetworkError(reply.error(), reply.errorString()));
        } else {
            // Finished without an HTTP response or an error (a data: address, say).
            promise.setException(std::make_exception_ptr(PlatformError()));
        }
        promise.finish();
    }

    static void fail(Promise& promise, const NetworkError& error) {
        promise.setException(std::make_exception_ptr(error));
    }

    NetworkSession::Configuration configuration_;
    QNetworkAccessManager* manager_ = nullptr;
    QSet<QNetworkReply*> replies_;
};

NetworkSession::NetworkSession() : NetworkSession(Configuration()) {}

NetworkSession::NetworkSession(Configuration configuration)
    : configuration_(std::move(configuration)), thread_(std::make_unique<QThread>()) {
    thread_->setObjectName(QStringLiteral("quaystone.network"));
    worker_ = new Worker(configuration_);
    worker_->moveToThread(thread_.get());
    thread_->start();
}

NetworkSession::~NetworkSession() {
    Worker* worker = worker_;
    if (QThread::currentThread() == thread_.get()) {
        worker->shutDown();
        delete worker;
        thread_->quit();
        thread_.release()->deleteLater();  // a thread can't wait for itself
        return;
    }
    QMetaObject::invokeMethod(
        worker,
        [worker] {
            worker->shutDown();
            delete worker;
        },
        Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

std::shared_ptr<NetworkSession> NetworkSession::shared() {
    // Never destroyed: its thread must outlive every static that might still send at exit.
    static auto* session = new std::shared_ptr<NetworkSession>(std::make_shared<NetworkSession>());
    return *session;
}

QFuture<NetworkSession::DataResult> NetworkSession::asyncData(const UrlRequest& request) {
    auto promise = std::make_shared<Promise>();
    QFuture<DataResult> future = promise->future();
    promise->start();
    Worker* worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker, request, promise] { worker->send(request, promise); }, Qt::QueuedConnection);
    return future;
}

QNetworkRequest NetworkSession::networkRequest(const UrlRequest& request) {
    QNetworkRequest result(request.url);
    // Qt takes whole milliseconds in an int; NaN and negatives mean no timeout.
    const double ms = request.timeoutInterval * 1000.0;
    result.setTransferTimeout(ms >= 1.0 ? int(std::min(ms, double(std::numeric_limits<int>::max()))) : 0);
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto& [name, value] : request.headers) result.setRawHeader(name.toUtf8(), value.toUtf8());
    return result;
}

}  // namespace quaystone
