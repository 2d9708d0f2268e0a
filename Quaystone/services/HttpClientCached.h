#pragma once

#include "platform/ObjectStore.h"
#include "services/Futures.h"
#include "services/HttpClient.h"
#include "services/JsonCodec.h"

#include <QFuture>
#include <QMutex>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace quaystone {

// Answers a request from an on-disk store while the entry under the caller's key is fresh enough,
// otherwise fetches through the client and stores what came back. Only a 2xx answer is stored: an error
// page kept under the key would be served as good data until it expired.
//
// Store work runs one call at a time behind the instance's lock, on worker threads; the network wait
// holds no lock, so other calls go on meanwhile. Two misses for one key both fetch; the later save wins.
class HttpClient::Cached {
public:
    // `storage` may be empty: every call then goes to the network and nothing is stored.
    Cached(std::shared_ptr<HttpClient> httpClient, std::shared_ptr<platform::ObjectStore> storage);
    // A store in `folder` under Application Support; when it can't be made, no store.
    Cached(std::shared_ptr<HttpClient> httpClient, const QString& folder);

    std::shared_ptr<platform::ObjectStore> storage() const;
    void setStorage(std::shared_ptr<platform::ObjectStore> storage);
    const std::shared_ptr<HttpClient>& httpClient() const { return httpClient_; }

    // The body bytes; never fails: any failure gives empty bytes. Bytes received are returned even when
    // storing them fails. `maxAge` in seconds; none accepts an entry of any age.
    QFuture<QByteArray> cachedData(const Request& request, const QString& key,
                                   std::optional<double> maxAge = std::nullopt);

    // The decoded value; fails with the transfer or decoding error (nothing is stored then). A failed
    // save does not change the result.
    template <class T>
    QFuture<T> cachedObject(const Request& request, const QString& key,
                            std::optional<double> maxAge = std::nullopt);

private:
    // Shared with work still under way, so the instance may go before its calls finish.
    struct State {
        mutable QMutex mutex;
        std::shared_ptr<platform::ObjectStore> storage;

        std::optional<QByteArray> loadData(const QString& key, std::optional<double> maxAge) const;
        void saveData(const QByteArray& bytes, const QString& key) const;
        std::optional<QJsonValue> loadValue(const QString& key, std::optional<double> maxAge) const;
        void saveValue(const QJsonValue& value, const QString& key) const;
    };

    std::shared_ptr<HttpClient> httpClient_;
    std::shared_ptr<State> state_;
};

template <class T>
QFuture<T> HttpClient::Cached::cachedObject(const Request& request, const QString& key,
                                            std::optional<double> maxAge) {
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([state = state_, client = httpClient_, promise, request, key,
                                          maxAge] {
        if (const std::optional<QJsonValue> stored = state->loadValue(key, maxAge)) {
            try {
                promise->addResult(JsonCodec<T>::decode(*stored));
                promise->finish();
                return;
            } catch (...) {
                // An entry of another shape is a miss.
            }
        }
        client->send(request).then(QtFuture::Launch::Async, [state, promise, key](QFuture<Response> sent) {
            settle(*promise, [&] {
                const Response response = sent.result();
                T value = decodeJson<T>(response.data);
                if (response.urlResponse.isSuccess()) {
                    try {
                        state->saveValue(JsonCodec<T>::encode(value), key);
                    } catch (...) {
                        // A value that can't be stored is still the answer.
                    }
                }
                return value;
            });
        });
    });
    return future;
}

}  // namespace quaystone
