// These run against a real Secret Service: run-keyring-tests.sh starts a throwaway keyring on a private
// session bus (or points at no bus at all) and says which through LUMAVEIL_KEYRING_TESTS.
#include "platform/SecretServiceItems.h"
#include "services/Keychain.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

using quaystone::Keychain;
namespace status = platform::keychain_status;

// True only when the runner script chose this mode. Each group of tests skips unless its own mode
// is set.
bool keyringMode(const char* mode) {
    return qEnvironmentVariable("LUMAVEIL_KEYRING_TESTS") == QLatin1String(mode);
}

// Returns the status of a thrown KeychainError, or nullopt when the action returns. Any other
// exception propagates.
std::optional<std::int32_t> thrownStatus(const std::function<void()>& action) {
    try {
        action();
    } catch (const Keychain::KeychainError& error) {
        return error.status();
    }
    return std::nullopt;
}

class KeychainOnSecretService : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp covers every test of the fixture at once.
        if (!keyringMode("session")) GTEST_SKIP() << "needs the throwaway keyring of run-keyring-tests.sh";
    }
    // A service name of its own per test, so reruns and neighbours never see each other's items.
    const QString service =
        QStringLiteral("lumaveil.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(KeychainOnSecretService, WritesReadsAndUpdatesTheOneItem) {
    Keychain keychain(service);
    // Eleven bytes with an embedded NUL must come back whole, so the secret is not treated as C
    // text.
    keychain.setKeychainData("token", QByteArray("first\0bytes", 11));
    EXPECT_EQ(keychain.keychainData("token"), QByteArray("first\0bytes", 11));

    keychain.setKeychainData("token", "second");
    EXPECT_EQ(keychain.keychainData("token"), "second");
    // The second write replaced the item in place, so exactly one item matches the query.
    EXPECT_EQ(platform::SecretServiceItems::matchingItemCount(keychain.keychainQuery("token")), 1);
    // Adding over an existing key fails with duplicateItem and leaves the stored value untouched.
    EXPECT_EQ(thrownStatus([&] { keychain.addKeychainItem("token", "third"); }), status::duplicateItem);
    EXPECT_EQ(keychain.keychainData("token"), "second");
}

TEST_F(KeychainOnSecretService, MissingKeysAndOtherCasesAreNotFound) {
    Keychain keychain(service);
    EXPECT_EQ(thrownStatus([&] { keychain.keychainData("never written"); }), status::itemNotFound);
    EXPECT_EQ(thrownStatus([&] { keychain.updateKeychainItem("never written", "x"); }), status::itemNotFound);
    keychain.setKeychainData("Key", "v");
    // Keys are matched case-sensitively, and a keychain with a different service name never sees
    // the item.
    EXPECT_EQ(thrownStatus([&] { keychain.keychainData("key"); }), status::itemNotFound);
    EXPECT_EQ(thrownStatus([&] { Keychain(service + "-other").keychainData("Key"); }), status::itemNotFound);
}

TEST_F(KeychainOnSecretService, AGroupNarrowsTheQueryAndNoGroupMatchesAny) {
    Keychain grouped(service, QString("team.one"));
    // An item written with a group is still found by a keychain with no group.
    grouped.setKeychainObject("count", 7);
    EXPECT_EQ(Keychain(service).keychainObject<int>("count"), 7);
    EXPECT_EQ(thrownStatus([&] { Keychain(service, QString("team.two")).keychainData("count"); }),
              status::itemNotFound);
    // An empty group string is a real group, so it narrows the query and finds nothing.
    EXPECT_EQ(thrownStatus([&] { Keychain(service, QString("")).keychainData("count"); }),
              status::itemNotFound);
}

// Locks the default collection the way a screen lock does; no prompt is needed to lock.
bool lockDefaultCollection() {
    // ReadAlias "default" gives the default collection's object path. An invalid reply means there
    // is nothing to lock.
    QDBusMessage readAlias = QDBusMessage::createMethodCall("org.freedesktop.secrets", "/org/freedesktop/secrets",
                                                            "org.freedesktop.Secret.Service", "ReadAlias");
    readAlias << QString("default");
    const QDBusReply<QDBusObjectPath> collection = QDBusConnection::sessionBus().call(readAlias);
    if (!collection.isValid()) return false;
    QDBusMessage lock = QDBusMessage::createMethodCall("org.freedesktop.secrets", "/org/freedesktop/secrets",
                                                       "org.freedesktop.Secret.Service", "Lock");
    // Lock takes a list of collection paths. A plain reply message counts as success.
    lock << QVariant::fromValue(QList<QDBusObjectPath>{collection.value()});
    return QDBusConnection::sessionBus().call(lock).type() == QDBusMessage::ReplyMessage;
}

TEST(KeychainOnALockedKeyring, EveryCallSaysLockedNotNotFound) {
    if (!keyringMode("locked")) GTEST_SKIP() << "needs the throwaway keyring of run-keyring-tests.sh";
    const QString service = QStringLiteral("lumaveil.test.locked");
    Keychain keychain(service);
    // Written before locking, so a key that really exists is also checked while locked.
    keychain.setKeychainData("token", "secret");
    ASSERT_TRUE(lockDefaultCollection());

    // Once locked, reads of existing and never-written keys, updates and writes all report
    // interactionNotAllowed instead of itemNotFound.
    EXPECT_EQ(thrownStatus([&] { keychain.keychainData("token"); }), status::interactionNotAllowed);
    EXPECT_EQ(thrownStatus([&] { keychain.keychainData("never written"); }), status::interactionNotAllowed);
    EXPECT_EQ(thrownStatus([&] { keychain.updateKeychainItem("never written", "x"); }), status::interactionNotAllowed);
    EXPECT_EQ(thrownStatus([&] { keychain.setKeychainData("other", "x"); }), status::interactionNotAllowed);
}

TEST(KeychainWithoutBus, EveryCallReportsNoService) {
    if (!keyringMode("nobus"))
        GTEST_SKIP() << "needs run-keyring-tests.sh to point the session bus at nothing";
    Keychain keychain(QStringLiteral("lumaveil.test.nobus"));
    // With no session bus, every kind of call reports notAvailable.
    EXPECT_EQ(thrownStatus([&] { keychain.keychainData("k"); }), status::notAvailable);
    EXPECT_EQ(thrownStatus([&] { keychain.setKeychainData("k", "secret"); }), status::notAvailable);
    EXPECT_EQ(thrownStatus([&] { keychain.addKeychainItem("k", "secret"); }), status::notAvailable);
}

}  // namespace
