/*
 * Wraps the item providers built from a drop's MIME data and filters them by type. Missing MIME
 * data gives an empty drop.
 */
#include "DropInfo.h"

#include "MimeDataItemProvider.h"

#include <QDropEvent>
#include <QMimeData>

namespace platform {

DropInfo DropInfo::fromMimeData(const QMimeData* data) {
    return DropInfo(data ? MimeDataItemProvider::providersFrom(*data)
                         : QList<std::shared_ptr<ItemProvider>>{});
}

DropInfo DropInfo::fromDropEvent(const QDropEvent& event) {
    return fromMimeData(event.mimeData());
}

QList<std::shared_ptr<ItemProvider>> DropInfo::itemProviders(const QStringList& typeIdentifiers) const {
    QList<std::shared_ptr<ItemProvider>> matching;
    for (const auto& provider : providers_) {
        for (const QString& type : typeIdentifiers) {
            if (provider->hasItemConformingToTypeIdentifier(type)) {
                matching << provider;
                // Stops at the first matching type, so a provider is listed once however many
                // types it matches.
                break;
            }
        }
    }
    return matching;
}

}  // namespace platform
