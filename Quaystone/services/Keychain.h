#pragma once

#include "platform/KeychainItems.h"
#include "services/JsonCodec.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace quaystone {

// Small secrets as generic-password items: one item per key, named by the service, the key as account
// and, when set, the access group. Values are raw bytes or JSON. There is no delete.
class Keychain {
public:
    class KeychainError : public std::exception {
    public:
        explicit KeychainError(std::int32_t status);
        std::int32_t status() const { return status_; }
        QString localizedDescription() const;
        const char* what() const noexcept override { return what_.c_str(); }

    private:
        std::int32_t status_;
        std::string what_;
    };

    // `items` is the store the calls go to: the user's Secret Service when null.
    explicit Keychain(QString service, std::optional<QString> accessGroup = std::nullopt,
                      platform::KeychainItems* items = nullptr);
    virtual ~Keychain() = default;

    const QString& service() const { return service_; }
    const std::optional<QString>& accessGroup() const { return accessGroup_; }

    platform::KeychainItemQuery keychainQuery(const QString& key) const;

    // Throws KeychainError; status 0 when the item was found without data.
    QByteArray keychainData(const QString& key) const;
    // Updates the item, or adds it when there is none. Every other failure of the read or the update
    // throws with its status: a locked keyring never looks like a successful write.
    void setKeychainData(const QString& key, const QByteArray& data);
    void updateKeychainItem(const QString& key, const QByteArray& data);
    void addKeychainItem(const QString& key, const QByteArray& data);

    // Throws KeychainError from the read, or the decoder's DecodingError for bytes that are not the type.
    template <class T>
    T keychainObject(const QString& key) const {
        return decodeJson<T>(keychainData(key));
    }
    // Throws the encoder's EncodingError before the keychain is touched, then as setKeychainData.
    template <class T>
    void setKeychainObject(const QString& key, const T& value) {
        setKeychainData(key, encodeJson(value));
    }

private:
    platform::KeychainItems& items() const;

    QString service_;
    std::optional<QString> accessGroup_;
    platform::KeychainItems* items_;
};

}  // namespace quaystone
