/*
 * Puts an on-disk store in front of the client: each lookup runs on a global thread-pool worker,
 * reads the store through the shared State under its mutex, and only on a miss builds and sends
 * the request, whose continuation saves the answer and settles the promise. Each job captures
 * State and the client by shared pointer, so both outlive the instance while work runs. setStorage
 * swaps the store under the same mutex, and a job uses whatever store is set when it takes the
 * lock.
 */
#include "services/HttpClientCached.h"

#include "services/Futures.h"

namespace quaystone {

// State is made in the initializer so the store can be placed in it; an empty store pointer is
// allowed.
HttpClient::Cached::Cached(std::shared_ptr<HttpClient> httpClient,
                           std::shared_ptr<platform::ObjectStore> storage)
    : httpClient_(std::move(httpClient)), state_(std::make_shared<State>()) {
    state_->storage = std::move(storage);
}

// Delegating with an empty store first means a store that can't be opened still leaves a working
// instance.
HttpClient::Cached::Cached(std::shared_ptr<HttpClient> httpClient, const QString& folder)
    : Cached(std::move(httpClient), std::shared_ptr<platform::ObjectStore>()) {
    platform::ObjectStore::Options options = platform::ObjectStore::Options::defaults();
    options.folder = folder;
    try {
        // Only the store's own error is caught here; any other exception leaves the constructor.
        state_->storage = std::make_shared<platform::ObjectStore>(options);
    } catch (const platform::ObjectStore::Error&) {
        // No store: plain network calls.
    }
}

std::shared_ptr<platform::ObjectStore> HttpClient::Cached::storage() const {
    // Hands back a copy of the pointer taken under the lock, so the caller keeps that store alive
    // even if setStorage replaces it afterwards.
    const QMutexLocker lock(&state_->mutex);
    return state_->storage;
}

void HttpClient::Cached::setStorage(std::shared_ptr<platform::ObjectStore> storage) {
    const QMutexLocker lock(&state_->mutex);
    state_->storage = std::move(storage);
}

QFuture<QByteArray> HttpClient::Cached::cachedData(const Request& request, const QString& key,
                                                   std::optional<double> maxAge) {
    // The promise is shared by the worker and the network continuation, which run on different
    // threads; it is started before the job is queued so the returned future is running at once.
    auto promise = std::make_shared<QPromise<QByteArray>>();
    QFuture<QByteArray> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start(
        [state = state_, client = httpClient_, promise, request, key, maxAge] {
            // The store is read on the worker, not the caller's thread, since it reads from disk.
            if (const std::optional<QByteArray> stored = state->loadData(key, maxAge)) {
                promise->addResult(*stored);
                promise->finish();
                return;
            }
            UrlRequest urlRequest;
            try {
                urlRequest = client->makeURLRequest(request);
            } catch (...) {
                promise->addResult(QByteArray());
                promise->finish();
                return;
            }
            client->session()
                ->asyncData(urlRequest)
                .then(QtFuture::Launch::Async,
                      [state, promise, key](QFuture<NetworkSession::DataResult> received) {
                          QByteArray bytes;
                          try {
                              // result() rethrows a failed transfer, which the catch below turns
                              // into empty bytes.
                              const NetworkSession::DataResult result = received.result();
                              bytes = result.data;
                              // Only a status from 200 to 299 is saved; any other body is still
                              // returned.
                              if (result.response.isSuccess()) state->saveData(bytes, key);
                          } catch (...) {
                              // A failed transfer gives empty bytes; a failed save keeps the bytes received.
                          }
                          promise->addResult(bytes);
                          promise->finish();
                      });
        });
    return future;
}

std::optional<QByteArray> HttpClient::Cached::State::loadData(const QString& key,
                                                              std::optional<double> maxAge) const {
    // The lock covers the null check and the load together, so setStorage can't swap the store
    // between them.
    const QMutexLocker lock(&mutex);
    if (!storage) return std::nullopt;
    try {
        return storage->loadData(key, maxAge);
    } catch (...) {
        // Missing, expired, unreadable or a refused key: a miss.
        return std::nullopt;
    }
}

void HttpClient::Cached::State::saveData(const QByteArray& bytes, const QString& key) const {
    const QMutexLocker lock(&mutex);
    // Unlike the loads, an error from the store's save is not caught here and reaches the caller.
    if (storage) storage->saveData(bytes, key);
}

std::optional<QJsonValue> HttpClient::Cached::State::loadValue(const QString& key,
                                                               std::optional<double> maxAge) const {
    // Same locking as loadData, so a value load never overlaps a save or a store swap.
    const QMutexLocker lock(&mutex);
    if (!storage) return std::nullopt;
    try {
        return storage->loadValue(key, maxAge);
    } catch (...) {
        // Missing, expired, unreadable or a refused key: a miss.
        return std::nullopt;
    }
}

void HttpClient::Cached::State::saveValue(const QJsonValue& value, const QString& key) const {
    const QMutexLocker lock(&mutex);
    // An encoding or save error reaches the caller, which drops it.
    if (storage) storage->saveValue(value, key);
}

}  // namespace quaystone
