/*
 * Implements Keychain on top of platform::KeychainItems. Each call builds a query from the
 * service, the key and the access group if one is set. It sends the query to the given store, or
 * to the shared one, and turns any status other than success into a KeychainError that carries it.
 * setKeychainData combines the other calls: a read decides between an update and an add.
 */
#include "services/Keychain.h"

namespace quaystone {
namespace {
namespace status = platform::keychain_status;

std::vector<unsigned char> bytesOf(const QByteArray& data) {
    return {data.cbegin(), data.cend()};
}
}  // namespace

// what_ is built once here, so what() returns a pointer that stays valid as long as the error
// does.
Keychain::KeychainError::KeychainError(std::int32_t status)
    : status_(status), what_(localizedDescription().toStdString()) {}

QString Keychain::KeychainError::localizedDescription() const {
    return QStringLiteral("The operation couldn\u2019t be completed. (OSStatus error %1.)").arg(status_);
}

Keychain::Keychain(QString service, std::optional<QString> accessGroup, platform::KeychainItems* items)
    : service_(std::move(service)), accessGroup_(std::move(accessGroup)), items_(items) {}

platform::KeychainItems& Keychain::items() const {
    // A null store pointer falls back to the shared store on each call.
    return items_ ? *items_ : platform::KeychainItems::shared();
}

platform::KeychainItemQuery Keychain::keychainQuery(const QString& key) const {
    // The access group stays unset unless the Keychain was given one.
    platform::KeychainItemQuery query{service_.toStdString(), key.toStdString(), std::nullopt};
    if (accessGroup_) query.accessGroup = accessGroup_->toStdString();
    return query;
}

QByteArray Keychain::keychainData(const QString& key) const {
    const platform::KeychainReadResult result = items().copyMatching(keychainQuery(key));
    // A success status that comes without data also throws, carrying that success status.
    if (result.status != status::success || !result.data) throw KeychainError(result.status);
    return QByteArray(reinterpret_cast<const char*>(result.data->data()), qsizetype(result.data->size()));
}

void Keychain::updateKeychainItem(const QString& key, const QByteArray& data) {
    const std::int32_t result = items().update(keychainQuery(key), bytesOf(data));
    if (result != status::success) throw KeychainError(result);
}

void Keychain::addKeychainItem(const QString& key, const QByteArray& data) {
    const std::int32_t result = items().add(keychainQuery(key), bytesOf(data));
    if (result != status::success) throw KeychainError(result);
}

void Keychain::setKeychainData(const QString& key, const QByteArray& data) {
    try {
        // The read only checks that the item exists; its bytes are discarded. itemNotFound from
        // either the read or the update leads to an add, and any other status is rethrown.
        keychainData(key);
        updateKeychainItem(key, data);
    } catch (const KeychainError& error) {
        if (error.status() != status::itemNotFound) throw;
        addKeychainItem(key, data);
    }
}

}  // namespace quaystone
