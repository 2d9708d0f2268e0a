/*
 * Adapts Qt drag-and-drop data to item providers. providersFrom makes one provider per valid URL,
 * plus one for inline text and image content, each holding ordered type/item pairs. loadItem
 * answers with the first pair whose type conforms to the request, so the append order decides what
 * a broad request such as public.data receives.
 */
#include "MimeDataItemProvider.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>

namespace platform {

MimeDataItemProvider::MimeDataItemProvider(QList<std::pair<QString, Item>> items)
    : items_(std::move(items)) {}

QStringList MimeDataItemProvider::registeredTypeIdentifiers() const {
    QStringList types;
    for (const auto& [type, item] : items_) types << type;
    return types;
}

void MimeDataItemProvider::loadItem(const QString& typeIdentifier, Completion completion) {
    for (const auto& [type, item] : items_) {
        // For a local image file, a public.data request gets the file-url bytes, not the image,
        // because that pair was appended first.
        if (conforms(type, typeIdentifier)) return completion(item, std::nullopt);
    }
    completion(std::nullopt, Error{QStringLiteral("no item of type ") + typeIdentifier});
}

QList<std::shared_ptr<ItemProvider>> MimeDataItemProvider::providersFrom(const QMimeData& data) {
    QList<std::shared_ptr<ItemProvider>> providers;
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls()) {
            if (url.isValid()) providers << forAddress(url);
        }
    }
    if (auto content = forContent(data)) providers << content;
    return providers;
}

std::shared_ptr<ItemProvider> MimeDataItemProvider::forAddress(const QUrl& url) {
    QList<std::pair<QString, Item>> items;
    if (url.isLocalFile()) {
        // Local files are offered as their encoded URL text. A file whose format QImageReader
        // recognises also offers public.image, carried as the QUrl rather than as bytes.
        items.append({QStringLiteral("public.file-url"), url.toString(QUrl::FullyEncoded).toUtf8()});
        if (!QImageReader::imageFormat(url.toLocalFile()).isEmpty())
            items.append({QStringLiteral("public.image"), url});
    } else {
        items.append({QStringLiteral("public.url"), url.toString(QUrl::FullyEncoded).toUtf8()});
    }
    return std::make_shared<MimeDataItemProvider>(std::move(items));
}

std::shared_ptr<ItemProvider> MimeDataItemProvider::forContent(const QMimeData& data) {
    QList<std::pair<QString, Item>> items;
    for (const char* format : {"text/plain;charset=utf-8", "text/plain"}) {
        if (data.hasFormat(QLatin1String(format))) {
            items.append({QStringLiteral("public.plain-text"), data.data(QLatin1String(format))});
            break;
        }
    }
    const auto readable = QImageReader::supportedMimeTypes();
    for (const QString& format : data.formats()) {
        // TIFF is skipped here and registered below under the narrower public.tiff. Of the other
        // readable image formats, only the first one listed is kept.
        if (format == QLatin1String("image/tiff")) continue;
        if (format.startsWith(QLatin1String("image/")) && readable.contains(format.toLatin1())) {
            items.append({QStringLiteral("public.image"), data.data(format)});
            break;
        }
    }
    // Only one of these two is added: TIFF bytes take precedence over an in-process image object.
    if (data.hasFormat(QStringLiteral("image/tiff"))) {
        items.append({QStringLiteral("public.tiff"), data.data(QStringLiteral("image/tiff"))});
    } else if (data.hasImage()) {
        // Dragged within this program: an image object, not bytes.
        items.append({QStringLiteral("public.image"), qvariant_cast<QImage>(data.imageData())});
    }
    if (items.isEmpty()) return nullptr;
    return std::make_shared<MimeDataItemProvider>(std::move(items));
}

}  // namespace platform
