/*
 * Turns the item providers of a drop into text, file addresses and images. Each single loader asks
 * its provider for one type identifier, resumes a CheckedContinuation from the callback and
 * returns that continuation's future. An error, an item of the wrong kind or undecodable bytes all
 * become an empty optional. loadImage makes a second request for TIFF bytes when the image item is
 * not a file address. loadEach drives the list loaders by keeping the providers, the loader, the
 * collected values and a cursor in one shared state, and by calling a step function again from
 * each future's callback.
 */
#include "ItemProviderLoading.h"

#include <QBuffer>
#include <QImageReader>
#include <QStringDecoder>

#include <functional>

namespace quaystone {

namespace {
using platform::CheckedContinuation;
using platform::ItemProvider;

const QString kPlainText = QStringLiteral("public.plain-text");
const QString kFileURL = QStringLiteral("public.file-url");
const QString kImage = QStringLiteral("public.image");
const QString kTIFF = QStringLiteral("public.tiff");

// An item can hold bytes or another alternative such as a QUrl; only bytes count here, and a
// missing item gives null.
const QByteArray* bytesOf(const std::optional<ItemProvider::Item>& item) {
    return item ? std::get_if<QByteArray>(&*item) : nullptr;
}

std::optional<QString> utf8Text(const QByteArray& bytes) {
    // hasError is checked after decoding, so malformed UTF-8 gives nothing instead of text with
    // replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

std::optional<QImage> readImage(QImageReader& reader) {
    // Auto-transform applies the orientation metadata stored in the image. A null image means the
    // data or format could not be read.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

std::optional<QImage> imageFromFile(const QUrl& url) {
    // Only local files are read; any other address gives nothing.
    if (!url.isLocalFile()) return std::nullopt;
    QImageReader reader(url.toLocalFile());
    return readImage(reader);
}

// The bytes are taken by value because QBuffer reads them through a pointer, and this copy lives
// until the reader is done.
std::optional<QImage> imageFromBytes(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readImage(reader);
}

// The fallback for loadImage decodes the provider's TIFF bytes in memory. An error or an item that
// is not bytes resumes with nothing.
void loadTIFF(const ItemProviderPtr& provider, CheckedContinuation<std::optional<QImage>> continuation) {
    provider->loadItem(kTIFF, [continuation](std::optional<ItemProvider::Item> item, auto error) {
        const QByteArray* bytes = bytesOf(item);
        continuation.resume(!error && bytes ? imageFromBytes(*bytes) : std::nullopt);
    });
}

// Awaits each provider's load before starting the next, keeping the values that came.
template <class V>
QFuture<QList<V>> loadEach(QList<ItemProviderPtr> providers,
                           std::function<QFuture<std::optional<V>>(const ItemProviderPtr&)> load) {
    struct State {
        QList<ItemProviderPtr> providers;
        std::function<QFuture<std::optional<V>>(const ItemProviderPtr&)> load;
        QList<V> values;
        qsizetype next = 0;
        CheckedContinuation<QList<V>> continuation{QStringLiteral("drop loading")};
    };
    auto state = std::make_shared<State>();
    state->providers = std::move(providers);
    state->load = std::move(load);
    // step holds itself only through a weak pointer, so the function does not own itself. Between
    // requests, the strong copy captured as self in the pending callback keeps it alive.
    auto step = std::make_shared<std::function<void()>>();
    *step = [state, weakStep = std::weak_ptr<std::function<void()>>(step)] {
        // The cursor at the end means every load has finished. With no providers, this resumes at
        // once with an empty list.
        if (state->next == state->providers.size()) return state->continuation.resume(state->values);
        auto self = weakStep.lock();
        // The cursor advances before the load starts. The callback appends only values that came,
        // so a failed provider leaves no gap, and then it starts the next load.
        state->load(state->providers[state->next++]).then([state, self](std::optional<V> value) {
            if (value) state->values.append(std::move(*value));
            (*self)();
        });
    };
    // The future is taken before the first step, which resumes the continuation at once when the
    // list is empty.
    QFuture<QList<V>> future = state->continuation.future();
    (*step)();
    return future;
}
}  // namespace

QFuture<std::optional<QString>> loadText(const ItemProviderPtr& provider) {
    CheckedContinuation<std::optional<QString>> continuation(QStringLiteral("loadText"));
    provider->loadItem(kPlainText, [continuation](std::optional<ItemProvider::Item> item, auto error) {
        const QByteArray* bytes = bytesOf(item);
        continuation.resume(!error && bytes ? utf8Text(*bytes) : std::nullopt);
    });
    return continuation.future();
}

QFuture<std::optional<QUrl>> loadURL(const ItemProviderPtr& provider) {
    CheckedContinuation<std::optional<QUrl>> continuation(QStringLiteral("loadURL"));
    provider->loadItem(kFileURL, [continuation](std::optional<ItemProvider::Item> item, auto error) {
        const QByteArray* bytes = bytesOf(item);
        const auto text = !error && bytes ? utf8Text(*bytes) : std::nullopt;
        // An empty address text counts as no item instead of being parsed into an empty URL.
        if (!text || text->isEmpty()) return continuation.resume(std::nullopt);
        // Strict parsing marks a malformed address invalid, and the next line turns an invalid
        // address into nothing.
        const QUrl url(*text, QUrl::StrictMode);
        continuation.resume(url.isValid() ? std::optional<QUrl>(url) : std::nullopt);
    });
    return continuation.future();
}

QFuture<std::optional<QImage>> loadImage(const ItemProviderPtr& provider) {
    CheckedContinuation<std::optional<QImage>> continuation(QStringLiteral("loadImage"));
    // The provider is captured so that the TIFF fallback can ask it again from inside this
    // callback.
    provider->loadItem(kImage, [provider, continuation](std::optional<ItemProvider::Item> item, auto error) {
        const QUrl* url = item && !error ? std::get_if<QUrl>(&*item) : nullptr;
        // A file address is final: if that file can't be read, the result is nothing and no TIFF
        // request follows.
        if (url) return continuation.resume(imageFromFile(*url));
        loadTIFF(provider, continuation);
    });
    return continuation.future();
}

QFuture<QStringList> loadTexts(const platform::DropInfo& drop) {
    // Only providers that offer plain text take part. The collected QString list becomes a
    // QStringList at the end.
    return loadEach<QString>(drop.itemProviders({kPlainText}), loadText)
        .then([](const QList<QString>& texts) { return QStringList(texts); });
}

QFuture<QList<QUrl>> loadURLs(const platform::DropInfo& drop) {
    return loadEach<QUrl>(drop.itemProviders({kFileURL}), loadURL);
}

QFuture<QList<QImage>> loadImages(const platform::DropInfo& drop) {
    return loadEach<QImage>(drop.itemProviders({kImage}), loadImage);
}

}  // namespace quaystone
