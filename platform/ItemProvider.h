#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <concepts>
#include <functional>
#include <optional>
#include <variant>

namespace platform {

// A type that can be made from a provider's bytes of one of the type identifiers it reads.
template <class T>
concept ItemProviderReading = requires(const QByteArray& data, const QString& typeIdentifier) {
    { T::readableTypeIdentifiers() } -> std::convertible_to<QStringList>;
    { T::fromItemProviderData(data, typeIdentifier) } -> std::same_as<std::optional<T>>;
};

// One dragged, dropped or shared item. It answers a request for the item of a type identifier
// later, with an item or an error.
class ItemProvider {
public:
    using Item = std::variant<QByteArray, QUrl, QImage, QString>;
    struct Error {
        QString message;
    };
    using Completion = std::function<void(std::optional<Item> item, std::optional<Error> error)>;

    virtual ~ItemProvider() = default;

    virtual QStringList registeredTypeIdentifiers() const = 0;
    virtual void loadItem(const QString& typeIdentifier, Completion completion) = 0;

    // Registered as the type or as a type that conforms to it (public.png is a public.image).
    bool hasItemConformingToTypeIdentifier(const QString& typeIdentifier) const;
    static bool conforms(const QString& type, const QString& to);

    template <ItemProviderReading T>
    bool canLoadObject() const {
        return readableType<T>().has_value();
    }

    // Class-based loading: the first type T reads that this provider has, made from its bytes.
    template <ItemProviderReading T>
    void loadObject(std::function<void(std::optional<T>, std::optional<Error>)> completion) {
        const auto type = readableType<T>();
        if (!type) {
            completion(std::nullopt, Error{QStringLiteral("no item of a type it reads")});
            return;
        }
        loadItem(*type, [completion, type = *type](std::optional<Item> item, std::optional<Error> error) {
            if (error) return completion(std::nullopt, error);
            const auto* bytes = item ? std::get_if<QByteArray>(&*item) : nullptr;
            if (!bytes) return completion(std::nullopt, Error{QStringLiteral("the item is no data")});
            completion(T::fromItemProviderData(*bytes, type), std::nullopt);
        });
    }

private:
    template <ItemProviderReading T>
    std::optional<QString> readableType() const {
        for (const QString& type : QStringList(T::readableTypeIdentifiers())) {
            if (hasItemConformingToTypeIdentifier(type)) return type;
        }
        return std::nullopt;
    }
};

}  // namespace platform
