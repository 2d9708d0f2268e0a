/*
 * Keeps fetched images in an object store under a hash of their address, with a network session
 * whose body size is capped. Each public operation is queued on the cache's serial executor, so
 * loads, downloads and removals never overlap and the private helpers run one at a time on that
 * thread. A store that can't be opened leaves storage_ null, and then every operation returns
 * without touching disk or network. Downloads decode the bytes and lay transparency on white
 * before saving.
 */
#include "services/ImageCache.h"

#include "platform/ImageDecoder.h"
#include "services/ExtUrl.h"
#include "services/NetworkError.h"

#include <QPainter>

namespace quaystone {

namespace {

// Any exception from opening the store gives null; hasStorage reports which case happened.
std::unique_ptr<platform::ObjectStore> makeStore(const platform::ObjectStore::Options& options) {
    try {
        return std::make_unique<platform::ObjectStore>(options);
    } catch (...) {
        // An inert cache: every operation does nothing.
        return nullptr;
    }
}

// Replaces whatever limit the given configuration carries, so no caller can lift the cap.
NetworkSession::Configuration limited(NetworkSession::Configuration configuration) {
    configuration.maximumBodySize = ImageCache::maximumImageBytes;
    return configuration;
}

// JPEG has no alpha: transparent pixels would turn black, so they are laid on white first.
QImage onWhite(const QImage& image) {
    // An image without alpha is returned as it is, with no copy or repaint.
    if (!image.hasAlphaChannel()) return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    // Drawn at the origin on a canvas of the same size, so each transparent pixel blends onto
    // white.
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace

ImageCache::ImageCache() : ImageCache(defaultStoreOptions(), NetworkSession::Configuration()) {}

ImageCache::ImageCache(const platform::ObjectStore::Options& storeOptions,
                       NetworkSession::Configuration network)
    : session_(std::make_shared<NetworkSession>(limited(std::move(network)))),
      storage_(makeStore(storeOptions)) {}

ImageCache::~ImageCache() = default;

std::shared_ptr<ImageCache> ImageCache::shared() {
    // A heap pointer that is never deleted, so the shared cache is never destroyed, not even when
    // static objects are torn down at exit.
    static auto* cache = new std::shared_ptr<ImageCache>(std::make_shared<ImageCache>());
    return *cache;
}

platform::ObjectStore::Options ImageCache::defaultStoreOptions() {
    platform::ObjectStore::Options options = platform::ObjectStore::Options::defaults();
    options.folder = QStringLiteral("Quaystone.ImageCache");
    return options;
}

QString ImageCache::cacheKey(const QUrl& url) {
    return ext(url).sha256Hex();
}

// Only method, address and timeout are set; no header or body is sent.
UrlRequest ImageCache::downloadRequest(const QUrl& url) {
    UrlRequest request;
    request.url = url;
    request.httpMethod = QStringLiteral("GET");
    request.timeoutInterval = 60.0;
    return request;
}

QFuture<std::optional<QImage>> ImageCache::cachedImage(const QUrl& url) {
    // The job captures this; the member order makes the executor go first and wait for the job, so
    // the object is still whole while it runs.
    return executor_.run([this, url] { return loadStored(url); });
}

QFuture<void> ImageCache::downloadImage(const QUrl& url) {
    return executor_.run([this, url] { download(url); });
}

QFuture<void> ImageCache::removeCachedImage(const QUrl& url) {
    return executor_.run([this, url] {
        if (!storage_) return;
        try {
            storage_->remove(cacheKey(url));
        } catch (...) {
            // Nothing to tell the caller.
        }
    });
}

std::optional<QImage> ImageCache::loadStored(const QUrl& url) const {
    if (!storage_) return std::nullopt;
    // The store's load error is not caught, so it fails the future cachedImage returns.
    return storage_->loadImage(cacheKey(url));
}

void ImageCache::download(const QUrl& url) {
    if (!storage_) return;
    const QString key = cacheKey(url);
    // An existing entry is never fetched again, however old it is.
    if (storage_->exists(key)) return;
    // A file: or other local address would copy a local file into the cache.
    if (!isWebAddress(url))
        throw NetworkError(QNetworkReply::ProtocolUnknownError,
                           QStringLiteral("only http and https addresses are downloaded"));
    // Blocks the executor's thread until the transfer ends; result() rethrows a transfer error,
    // which fails the returned future.
    const NetworkSession::DataResult received = session_->asyncData(downloadRequest(url)).result();
    const platform::DecodedImage decoded = platform::ImageDecoder::decodeData(received.data);
    // Bytes that don't decode end the download silently, with nothing saved.
    if (decoded.image.isNull()) return;
    storage_->saveImage(onWhite(decoded.image), key);
}

}  // namespace quaystone
