/*
 * Stores and reads keychain-style items in the desktop Secret Service through libsecret, keyed by
 * service, account and an optional access group under one schema. Each public operation first runs
 * search(), which opens the service, matches the query's attributes and maps failures to keychain
 * status codes. copyMatching reads the first match's secret, add refuses to store over an existing
 * match, update rewrites every match, and matchingItemCount counts them. GLib objects are held in
 * unique_ptrs with their own release functions, so early returns free them.
 */
#include "SecretServiceItems.h"

// No Qt headers in this file: glib's "signals" member names clash with Qt's keyword macro.
#include <libsecret/secret.h>

#include <memory>

namespace platform {
namespace {
namespace status = keychain_status;

SecretSchema makeSchema() {
    SecretSchema schema{};
    schema.name = SecretServiceItems::schemaName;
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[2] = {"access_group", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return schema;
}

const SecretSchema* itemSchema() {
    // Static, so the schema pointer handed to libsecret stays valid for every call.
    static const SecretSchema schema = makeSchema();
    return &schema;
}

struct ErrorFree {
    void operator()(GError* e) const { g_error_free(e); }
};
struct TableFree {
    void operator()(GHashTable* t) const { g_hash_table_unref(t); }
};
struct ItemsFree {
    void operator()(GList* l) const { g_list_free_full(l, g_object_unref); }
};
struct ValueFree {
    void operator()(SecretValue* v) const { secret_value_unref(v); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;
using TablePtr = std::unique_ptr<GHashTable, TableFree>;
using ItemsPtr = std::unique_ptr<GList, ItemsFree>;
using ValuePtr = std::unique_ptr<SecretValue, ValueFree>;

std::int32_t statusOf(const GError* error) {
    // A failure reported without an error object counts as an internal failure.
    if (!error) return status::internalComponent;
    if (error->domain == SECRET_ERROR) {
        if (error->code == SECRET_ERROR_IS_LOCKED) return status::interactionNotAllowed;
        if (error->code == SECRET_ERROR_NO_SUCH_OBJECT) return status::notAvailable;  // no default collection
        return status::internalComponent;
    }
    // No session bus, no service on it, or the bus went away.
    if (error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR) return status::notAvailable;
    return status::internalComponent;
}

// The table borrows the query's strings; it must not outlive the query.
TablePtr attributesOf(const KeychainItemQuery& query) {
    // The table neither copies nor frees its keys and values; only the table itself is released.
    TablePtr table(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(table.get(), const_cast<char*>("service"), const_cast<char*>(query.service.c_str()));
    g_hash_table_insert(table.get(), const_cast<char*>("account"), const_cast<char*>(query.account.c_str()));
    // Without an access group the attribute is left out, so the search matches items whatever
    // their group.
    if (query.accessGroup)
        g_hash_table_insert(table.get(), const_cast<char*>("access_group"),
                            const_cast<char*>(query.accessGroup->c_str()));
    return table;
}

// Whether the default collection is locked, asked of the service itself: the proxies libsecret keeps
// learn of a lock only through signals this thread may not have seen yet.
bool defaultCollectionLocked(SecretService* service) {
    GDBusProxy* proxy = G_DBUS_PROXY(service);
    GError* raw = nullptr;
    // ReadAlias gives the object path of the collection behind the "default" alias. A failed call
    // counts as not locked.
    GVariant* alias = g_dbus_proxy_call_sync(proxy, "ReadAlias", g_variant_new("(s)", "default"), G_DBUS_CALL_FLAGS_NONE,
                                             -1, nullptr, &raw);
    ErrorPtr error(raw);
    if (!alias) return false;
    const gchar* path = nullptr;
    // "&o" borrows the path from alias, so alias is released only after the Get call below.
    g_variant_get(alias, "(&o)", &path);
    GVariant* reply = nullptr;
    if (g_strcmp0(path, "/") != 0)  // "/" is no default collection: nothing there is locked
        reply = g_dbus_connection_call_sync(g_dbus_proxy_get_connection(proxy), g_dbus_proxy_get_name(proxy), path,
                                            "org.freedesktop.DBus.Properties", "Get",
                                            g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"),
                                            G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &raw);
    // Reaching here, the first call succeeded, so raw holds only the Get call's error, if there is
    // one.
    error.reset(raw);
    g_variant_unref(alias);
    if (!reply) return false;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    // A value that is not a boolean counts as unlocked.
    const bool locked = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    return locked;
}

struct Search {
    std::int32_t status = status::success;
    ItemsPtr items;
};

// Every item of our schema that the query names; with `loadSecrets`, the secrets of unlocked ones too.
Search search(const KeychainItemQuery& query, bool loadSecrets = false) {
    GError* raw = nullptr;
    // Opens a session so that secrets can travel with the items.
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &raw);
    ErrorPtr error(raw);
    if (!service) return {statusOf(error.get()), nullptr};
    const TablePtr attributes = attributesOf(query);
    const auto flags =
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | (loadSecrets ? SECRET_SEARCH_LOAD_SECRETS : 0));
    GList* found = secret_service_search_sync(service, itemSchema(), attributes.get(), flags, nullptr, &raw);
    error.reset(raw);
    // A locked keyring may hide its items from a search; "not found" would then be a guess.
    const bool hiddenByLock = !error && !found && defaultCollectionLocked(service);
    g_object_unref(service);
    // A search error outranks the lock check, which runs only when the search itself succeeded.
    if (error) return {statusOf(error.get()), nullptr};
    if (hiddenByLock) return {status::interactionNotAllowed, nullptr};
    // Success with null items means no match; each caller decides what that means.
    return {status::success, ItemsPtr(found)};
}

ValuePtr secretValue(const std::vector<unsigned char>& data) {
    return ValuePtr(secret_value_new(reinterpret_cast<const gchar*>(data.data()), gssize(data.size()),
                                     "application/octet-stream"));
}

std::string labelOf(const KeychainItemQuery& query) {
    return query.service + " (" + query.account + ")";
}
}  // namespace

KeychainReadResult SecretServiceItems::copyMatching(const KeychainItemQuery& query) {
    const Search found = search(query, true);
    if (found.status != status::success) return {found.status, std::nullopt};
    // An empty list means no item matched.
    if (!found.items) return {status::itemNotFound, std::nullopt};
    // With several matches, only the first listed item's secret is read.
    auto* item = static_cast<SecretItem*>(found.items->data);
    // A locked item is reported as needing interaction; no unlock is attempted.
    if (secret_item_get_locked(item)) return {status::interactionNotAllowed, std::nullopt};
    ValuePtr value(secret_item_get_secret(item));
    // An item whose secret was not loaded reads as success with no data.
    if (!value) return {status::success, std::nullopt};
    gsize length = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(secret_value_get(value.get(), &length));
    // The bytes are copied out before value releases the secret.
    return {status::success, std::vector<unsigned char>(bytes, bytes + length)};
}

std::int32_t SecretServiceItems::add(const KeychainItemQuery& query, const std::vector<unsigned char>& data) {
    // The Secret Service would silently replace a matching item; an add must not.
    const Search found = search(query);
    if (found.status != status::success) return found.status;
    // An existing match, locked or not, blocks the add.
    if (found.items) return status::duplicateItem;
    const TablePtr attributes = attributesOf(query);
    const ValuePtr value = secretValue(data);
    GError* raw = nullptr;
    const bool stored =
        secret_password_storev_binary_sync(itemSchema(), attributes.get(), SECRET_COLLECTION_DEFAULT,
                                           labelOf(query).c_str(), value.get(), nullptr, &raw);
    const ErrorPtr error(raw);
    return stored ? status::success : statusOf(error.get());
}

std::int32_t SecretServiceItems::update(const KeychainItemQuery& query,
                                        const std::vector<unsigned char>& data) {
    const Search found = search(query);
    if (found.status != status::success) return found.status;
    if (!found.items) return status::itemNotFound;
    const ValuePtr value = secretValue(data);
    // Every match gets the same value. The loop stops at the first locked or failing item, and
    // matches already rewritten keep their new value.
    for (GList* node = found.items.get(); node; node = node->next) {
        auto* item = static_cast<SecretItem*>(node->data);
        if (secret_item_get_locked(item)) return status::interactionNotAllowed;
        GError* raw = nullptr;
        const bool set = secret_item_set_secret_sync(item, value.get(), nullptr, &raw);
        const ErrorPtr error(raw);
        if (!set) return statusOf(error.get());
    }
    return status::success;
}

int SecretServiceItems::matchingItemCount(const KeychainItemQuery& query) {
    const Search found = search(query);
    // -1 marks a failed search, so it can't be mistaken for no matches; a null list counts as 0.
    return found.status == status::success ? int(g_list_length(found.items.get())) : -1;
}

}  // namespace platform
