#pragma once

#include "ItemProvider.h"

#include <QList>
#include <QMap>

#include <memory>

class QMimeData;

namespace platform {

// An item of a Qt drag or clipboard, copied when made, since a drop's data dies with its event.
// Each address of the drop's uri-list is an item of its own (public.url; public.file-url as the
// address's UTF-8 text; public.image as the address when the file is a picture Qt reads). The rest of
// the drop is one more item: public.plain-text as UTF-8 bytes, public.image as the bytes of an
// image type Qt reads, public.tiff as image/tiff bytes.
class MimeDataItemProvider final : public ItemProvider {
public:
    explicit MimeDataItemProvider(QList<std::pair<QString, Item>> items);

    static QList<std::shared_ptr<ItemProvider>> providersFrom(const QMimeData& data);

    QStringList registeredTypeIdentifiers() const override;
    // Answers at once; a type it doesn't have is an error.
    void loadItem(const QString& typeIdentifier, Completion completion) override;

private:
    static std::shared_ptr<ItemProvider> forAddress(const QUrl& url);
    static std::shared_ptr<ItemProvider> forContent(const QMimeData& data);

    QList<std::pair<QString, Item>> items_;
};

}  // namespace platform
