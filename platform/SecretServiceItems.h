#pragma once

#include "KeychainItems.h"

namespace platform {

// Keychain items in the default collection of the user's Secret Service (libsecret), under a schema
// of our own with the attributes service, account and access_group. Values are raw bytes. There is no
// fallback to a file: without a reachable, unlocked keyring every call reports its status.
class SecretServiceItems : public KeychainItems {
public:
    static constexpr const char* schemaName = "org.example.quaystone.GenericPassword";

    KeychainReadResult copyMatching(const KeychainItemQuery& query) override;
    std::int32_t add(const KeychainItemQuery& query, const std::vector<unsigned char>& data) override;
    std::int32_t update(const KeychainItemQuery& query, const std::vector<unsigned char>& data) override;

    // How many items the query names (tests check that a second write made no second item).
    static int matchingItemCount(const KeychainItemQuery& query);
};

}  // namespace platform
