#pragma once

#include "platform/ObjectStore.h"
#include "services/NetworkSession.h"
#include "services/SerialExecutor.h"
#include "services/UrlRequest.h"

#include <QFuture>
#include <QImage>
#include <QUrl>

#include <memory>
#include <optional>

namespace quaystone {

// Downloaded images on disk, one JPEG file per address, fetched once and then always read from disk,
// also after a restart; nothing expires. Operations run one at a time on the cache's own thread; a
// download blocks it, so a transfer stops after 60 s without data and a body may be at most 4 MiB.
// Only http and https addresses are fetched. Destroying a cache waits for the operation under way.
class ImageCache {
public:
    static constexpr qint64 maximumImageBytes = 4 * 1024 * 1024;

    // The store in "Quaystone.ImageCache" under Application Support.
    ImageCache();
    // Tests: another folder, a network configuration of their own (the size limit is always set).
    ImageCache(const platform::ObjectStore::Options& storeOptions, NetworkSession::Configuration network);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The process-wide cache, made on first use and kept for the life of the process.
    static std::shared_ptr<ImageCache> shared();

    static platform::ObjectStore::Options defaultStoreOptions();
    // The file name of an address's image: the SHA-256 hex of its absolute text.
    static QString cacheKey(const QUrl& url);
    // The request a download sends.
    static UrlRequest downloadRequest(const QUrl& url);

    bool hasStorage() const { return storage_ != nullptr; }

    // The stored image; nothing without a store; fails with the store's error when the entry is missing
    // or unreadable.
    QFuture<std::optional<QImage>> cachedImage(const QUrl& url);
    // Fetches and stores the image unless an entry exists. Bytes that are no image are dropped without
    // an error; a transfer or save error fails the future.
    QFuture<void> downloadImage(const QUrl& url);
    // Errors of the removal are dropped.
    QFuture<void> removeCachedImage(const QUrl& url);

private:
    std::optional<QImage> loadStored(const QUrl& url) const;
    void download(const QUrl& url);

    std::shared_ptr<NetworkSession> session_;
    std::unique_ptr<platform::ObjectStore> storage_;
    // Last, so it is the first to go: it waits for the running job, which uses the members above.
    SerialExecutor executor_;
};

}  // namespace quaystone
