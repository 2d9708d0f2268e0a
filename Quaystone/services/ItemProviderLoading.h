#pragma once

#include "platform/CheckedContinuation.h"
#include "platform/DropInfo.h"
#include "platform/ItemProvider.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace quaystone {

// Loaders of dragged, dropped and shared content. None reports an error: a failed request, an item
// of another kind or bytes that are no text, address or image give nothing. The futures finish on
// whatever thread the provider answered on.
using ItemProviderPtr = std::shared_ptr<platform::ItemProvider>;

// The public.plain-text item as UTF-8 bytes; a text object or invalid UTF-8 gives nothing.
QFuture<std::optional<QString>> loadText(const ItemProviderPtr& provider);
// The public.file-url item's UTF-8 bytes, parsed as an address.
QFuture<std::optional<QUrl>> loadURL(const ItemProviderPtr& provider);
// The public.image item when it is a file address (read from that file, no second attempt);
// otherwise the public.tiff item's bytes.
QFuture<std::optional<QImage>> loadImage(const ItemProviderPtr& provider);

template <platform::ItemProviderReading T>
QFuture<std::optional<T>> loadObjectAsync(const ItemProviderPtr& provider) {
    platform::CheckedContinuation<std::optional<T>> continuation(QStringLiteral("loadObjectAsync(ofClass:)"));
    provider->loadObject<T>(
        [continuation](std::optional<T> object, std::optional<platform::ItemProvider::Error>) {
            continuation.resume(std::move(object));
        });
    return continuation.future();
}

// One provider at a time, in drop order; what a provider can't give is skipped.
QFuture<QStringList> loadTexts(const platform::DropInfo& drop);
QFuture<QList<QUrl>> loadURLs(const platform::DropInfo& drop);
QFuture<QList<QImage>> loadImages(const platform::DropInfo& drop);

}  // namespace quaystone
