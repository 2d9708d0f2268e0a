#pragma once

// Kept free of Qt headers: the Secret Service implementation includes glib, whose "signals" clashes
// with Qt's keyword macro.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The keychain's status numbers, kept as the library reports them to its callers.
namespace keychain_status {
inline constexpr std::int32_t success = 0;
inline constexpr std::int32_t itemNotFound = -25300;
inline constexpr std::int32_t duplicateItem = -25299;
inline constexpr std::int32_t interactionNotAllowed = -25308;  // the keyring is locked
inline constexpr std::int32_t notAvailable = -25291;           // no Secret Service to talk to
inline constexpr std::int32_t internalComponent = -26276;      // anything else went wrong
}  // namespace keychain_status

// One generic-password item's identity. With no access group the query names none and matches an
// item of any group; an empty group is still a group.
struct KeychainItemQuery {
    std::string service;
    std::string account;
    std::optional<std::string> accessGroup;
};

struct KeychainReadResult {
    std::int32_t status = keychain_status::itemNotFound;
    std::optional<std::vector<unsigned char>> data;  // may be missing even on success
};

// Generic-password items: read, add (never over an existing item) and update (never creating one).
class KeychainItems {
public:
    virtual ~KeychainItems() = default;

    virtual KeychainReadResult copyMatching(const KeychainItemQuery& query) = 0;
    virtual std::int32_t add(const KeychainItemQuery& query, const std::vector<unsigned char>& data) = 0;
    virtual std::int32_t update(const KeychainItemQuery& query, const std::vector<unsigned char>& data) = 0;

    // The user's Secret Service unless a test put another in place (nullptr restores it).
    static KeychainItems& shared();
    static void setShared(KeychainItems* items);
};

}  // namespace platform
