/*
 * Tests Keychain against FakeItems, a scripted KeychainItems that returns a preset status per
 * operation, records each call by name and keeps written bytes per account. The cases cover how
 * queries carry the access group, and which read outcomes throw. They also trace the
 * read-then-update-or-add sequence of setKeychainData case by case. Objects are stored as JSON,
 * with the codec's errors passed through, and Logger.logError writes only when the debug filter is
 * on.
 */
#include "services/Keychain.h"
#include "services/Logger.h"

#include <QLoggingCategory>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {

using quaystone::Keychain;
namespace status = platform::keychain_status;

// A scripted keychain: each call answers with its set status (success by default) and records itself.
class FakeItems : public platform::KeychainItems {
public:
    std::int32_t readStatus = status::success;
    // When false, a successful read returns no data, which Keychain must still treat as a failure.
    bool readGivesData = true;
    std::int32_t updateStatus = status::success;
    std::int32_t addStatus = status::success;
    QStringList calls;
    // Written bytes keyed by account. Only successful writes change it.
    std::map<std::string, QByteArray> stored;
    platform::KeychainItemQuery lastQuery;

    platform::KeychainReadResult copyMatching(const platform::KeychainItemQuery& query) override {
        calls << "read";
        lastQuery = query;
        // A failing status or a read without data returns the status alone.
        if (readStatus != status::success || !readGivesData) return {readStatus, std::nullopt};
        // operator[] creates an empty entry for an unknown account, so a successful read of an
        // unset key yields empty bytes.
        const QByteArray& bytes = stored[query.account];
        return {status::success, std::vector<unsigned char>(bytes.cbegin(), bytes.cend())};
    }
    std::int32_t add(const platform::KeychainItemQuery& query,
                     const std::vector<unsigned char>& data) override {
        calls << "add";
        return write(query, data, addStatus);
    }
    std::int32_t update(const platform::KeychainItemQuery& query,
                        const std::vector<unsigned char>& data) override {
        calls << "update";
        return write(query, data, updateStatus);
    }

private:
    // Shared by add and update. Storing only on success lets the tests see whether a refused write
    // left everything unchanged.
    std::int32_t write(const platform::KeychainItemQuery& query, const std::vector<unsigned char>& data,
                       std::int32_t answer) {
        lastQuery = query;
        if (answer == status::success)
            stored[query.account] =
                QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
        return answer;
    }
};

// The status a call throws, or nothing when it returns normally.
template <class Action>
std::optional<std::int32_t> thrownStatus(Action action) {
    try {
        action();
    } catch (const Keychain::KeychainError& error) {
        return error.status();
    }
    return std::nullopt;
}

TEST(Keychain, QueriesNameTheGroupOnlyWhenOneIsSet) {
    FakeItems fake;
    // No group and an empty-string group differ: only the first leaves accessGroup unset.
    EXPECT_FALSE(Keychain("svc", std::nullopt, &fake).keychainQuery("Key").accessGroup.has_value());
    const auto empty = Keychain("svc", QString(""), &fake).keychainQuery("Key");
    ASSERT_TRUE(empty.accessGroup.has_value());
    EXPECT_EQ(*empty.accessGroup, "");
    const auto query = Keychain("svc", QString("team.group"), &fake).keychainQuery("Key");
    EXPECT_EQ(query.service, "svc");
    EXPECT_EQ(query.account, "Key");
    EXPECT_EQ(*query.accessGroup, "team.group");
}

// Success without data still throws, with the success status 0, as the second case shows.
TEST(Keychain, ReadsThrowEveryStatusButSuccessWithData) {
    const struct {
        std::int32_t status;
        bool data;
        std::optional<std::int32_t> thrown;
    } cases[] = {
        {status::success, true, std::nullopt},
        {status::success, false, 0},
        {status::itemNotFound, false, status::itemNotFound},
        {status::interactionNotAllowed, false, status::interactionNotAllowed},
        {status::notAvailable, false, status::notAvailable},
    };
    for (const auto& c : cases) {
        FakeItems fake;
        fake.stored["k"] = "bytes";
        fake.readStatus = c.status;
        fake.readGivesData = c.data;
        Keychain keychain("svc", std::nullopt, &fake);
        QByteArray read;
        EXPECT_EQ(thrownStatus([&] { read = keychain.keychainData("k"); }), c.thrown) << c.status;
        if (!c.thrown) {
            EXPECT_EQ(read, "bytes");
        }
    }
}

// setKeychainData reads first. A found item is updated, and an update answering itemNotFound falls
// back to add. A missing item is added. Any other failing status, including a failing add, is
// thrown. A read that gives success without data throws 0 and writes nothing.
TEST(Keychain, SetKeychainDataUpdatesAddsOrThrowsTheFailingStatus) {
    const struct {
        const char* name;
        std::int32_t read;
        bool readData;
        std::int32_t update;
        std::int32_t add;
        QStringList calls;
        std::optional<std::int32_t> thrown;
        bool written;
    } cases[] = {
        {"found, updated",
         status::success,
         true,
         status::success,
         status::success,
         {"read", "update"},
         {},
         true},
        {"found, gone before the update",
         status::success,
         true,
         status::itemNotFound,
         status::success,
         {"read", "update", "add"},
         {},
         true},
        {"found, update refused",
         status::success,
         true,
         status::interactionNotAllowed,
         status::success,
         {"read", "update"},
         status::interactionNotAllowed,
         false},
        {"missing, added", status::itemNotFound, false, 0, status::success, {"read", "add"}, {}, true},
        {"missing, add fails",
         status::itemNotFound,
         false,
         0,
         status::duplicateItem,
         {"read", "add"},
         status::duplicateItem,
         false},
        {"locked",
         status::interactionNotAllowed,
         false,
         0,
         status::success,
         {"read"},
         status::interactionNotAllowed,
         false},
        {"no service",
         status::notAvailable,
         false,
         0,
         status::success,
         {"read"},
         status::notAvailable,
         false},
        {"found without data", status::success, false, 0, status::success, {"read"}, 0, false},
    };
    for (const auto& c : cases) {
        FakeItems fake;
        fake.readStatus = c.read;
        fake.readGivesData = c.readData;
        fake.updateStatus = c.update;
        fake.addStatus = c.add;
        Keychain keychain("svc", std::nullopt, &fake);
        EXPECT_EQ(thrownStatus([&] { keychain.setKeychainData("k", "new"); }), c.thrown) << c.name;
        EXPECT_EQ(fake.calls, c.calls) << c.name;
        // Written means the key "k" exists and holds exactly the new bytes.
        EXPECT_EQ(fake.stored.count("k") == 1 && fake.stored["k"] == "new", c.written) << c.name;
    }
}

// A small JSON-coded type, used to check how objects are stored and read back.
struct Account {
    QString name;
    int logins = 0;
    static constexpr auto jsonFields() {
        return std::make_tuple(quaystone::jsonField("name", &Account::name),
                               quaystone::jsonField("logins", &Account::logins));
    }
};

TEST(Keychain, ObjectsTravelAsJsonAndForeignBytesGiveTheDecodersError) {
    FakeItems fake;
    // A not-found read sends setKeychainObject down the add path.
    fake.readStatus = status::itemNotFound;
    Keychain keychain("svc", std::nullopt, &fake);
    keychain.setKeychainObject("acct", Account{"ada", 3});
    // The stored bytes are the codec's compact JSON, with keys sorted.
    EXPECT_EQ(fake.stored["acct"], R"({"logins":3,"name":"ada"})");

    fake.readStatus = status::success;
    const Account back = keychain.keychainObject<Account>("acct");
    EXPECT_EQ(back.name, "ada");
    EXPECT_EQ(back.logins, 3);

    // Bytes that are not JSON, or JSON missing a required field, give the decoder's DecodingError
    // unchanged.
    fake.stored["raw"] = "\x01not json";
    EXPECT_THROW(keychain.keychainObject<Account>("raw"), quaystone::DecodingError);
    fake.stored["wrong"] = R"({"name":"x"})";
    EXPECT_THROW(keychain.keychainObject<Account>("wrong"), quaystone::DecodingError);

    fake.calls.clear();
    EXPECT_THROW(keychain.setKeychainObject("nan", std::numeric_limits<double>::quiet_NaN()),
                 quaystone::EncodingError);
    // Encoding fails before any keychain call, so nothing is read or written.
    EXPECT_TRUE(fake.calls.isEmpty());
}

// Set only while the logger test runs. The handler keeps only messages from the "quaystone.main"
// category.
QStringList* capturedLines = nullptr;
void captureMessage(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (capturedLines && QByteArray(context.category) == "quaystone.main") capturedLines->append(message);
}

TEST(Logger, WritesErrorsOnlyWhenDebugIsOn) {
    QStringList lines;
    capturedLines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    const Keychain::KeychainError error(status::itemNotFound);

    EXPECT_STREQ(quaystone::Logger::library().categoryName(), "quaystone.main");
    quaystone::Logger::logError(quaystone::Logger::library(), error);
    // Nothing is written while debug output for the category is off by default.
    EXPECT_TRUE(lines.isEmpty());

    QLoggingCategory::setFilterRules(QStringLiteral("quaystone.main.debug=true"));
    quaystone::Logger::logError(quaystone::Logger::library(), error);
    // Filter rules are reset so later tests see the default logging again.
    QLoggingCategory::setFilterRules(QString());

    qInstallMessageHandler(previous);
    capturedLines = nullptr;
    EXPECT_EQ(lines, QStringList{"The operation couldn\u2019t be completed. (OSStatus error -25300.)"});
}

}  // namespace
