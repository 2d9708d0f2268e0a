/*
 * Tests HttpClient::Cached, which answers a request from an ObjectStore entry under a caller's key
 * when one exists and is young enough, and otherwise fetches through HttpClient and stores the
 * body. The fixture runs a local test server with fixed routes and counts hits per path to tell
 * cache hits from fetches. Entries are aged by backdating their file and reopening the store. Raw
 * bytes come from cachedData, decoded JSON objects from cachedObject.
 */
#include "NetworkTestSupport.h"
#include "TestHttpServer.h"
#include "services/DecodingError.h"
#include "services/HttpClientCached.h"
#include "services/NetworkError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace quaystone;

// Decoded from a JSON body through the field list in jsonFields, which maps "name" and "size" to
// the members.
struct Item {
    QString name;
    qint64 size = 0;

    static constexpr auto jsonFields() {
        return std::make_tuple(jsonField("name", &Item::name), jsonField("size", &Item::size));
    }
};

class HttpClientCachedTest : public ::testing::Test {
protected:
    HttpClientCachedTest() {
        server.route("/data", TestHttpServer::ok("payload", "application/octet-stream"));
        server.route("/item", TestHttpServer::ok(R"({"name":"lamp","size":3})", "application/json"));
        server.route("/broken",
                     TestHttpServer::Reply{500, {}, R"({"name":"error page","size":0})", 0, false});
        // Not valid JSON, for the decoding failure test.
        server.route("/invalid", TestHttpServer::ok("{oops", "application/json"));
    }

    HttpClient::Request request(const char* path) const { return HttpClient::Request(server.url(path)); }
    QByteArray data(const char* path, const QString& key, std::optional<double> maxAge = std::nullopt) {
        // Blocks until the future settles; maxAge is in seconds, and none accepts a stored entry
        // of any age.
        return awaitResult(cached.cachedData(request(path), key, maxAge));
    }
    // Makes the entry's file an hour old, seen through a fresh store (as after a restart).
    void ageEntry(const QString& key) {
        QFile file(folder.filePath(key));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
        file.close();
        // A new store over the same folder reads the backdated file time.
        cached.setStorage(storeIn(folder));
    }

    static std::shared_ptr<platform::ObjectStore> storeIn(const QTemporaryDir& dir) {
        platform::ObjectStore::Options options;
        options.directory = dir.path();
        return std::make_shared<platform::ObjectStore>(options);
    }

    QTemporaryDir folder;
    // Declared after folder, so the folder exists when the store is made in it.
    std::shared_ptr<platform::ObjectStore> store = storeIn(folder);
    TestHttpServer server;
    HttpClient::Cached cached{std::make_shared<HttpClient>(loopbackSession()), store};
};

TEST_F(HttpClientCachedTest, AHitMakesNoRequest) {
    EXPECT_EQ(data("/data", "k"), QByteArray("payload"));
    EXPECT_EQ(data("/data", "k"), QByteArray("payload"));
    // A maximum age of 3600 still accepts the entry written moments ago.
    EXPECT_EQ(data("/data", "k", 3600), QByteArray("payload"));
    // Three calls but one request: the first stored the body and the rest were hits.
    EXPECT_EQ(server.count("/data"), 1);

    const Item first = awaitResult(cached.cachedObject<Item>(request("/item"), "item"));
    const Item second = awaitResult(cached.cachedObject<Item>(request("/item"), "item"));
    EXPECT_EQ(first.name, QStringLiteral("lamp"));
    EXPECT_EQ(second.size, 3);
    EXPECT_EQ(server.count("/item"), 1);
}

TEST_F(HttpClientCachedTest, AnExpiredEntryIsFetchedAgain) {
    data("/data", "k");
    awaitResult(cached.cachedObject<Item>(request("/item"), "item"));
    ageEntry("k");
    ageEntry("item");

    EXPECT_EQ(data("/data", "k"), QByteArray("payload"));  // no maximum age: any age will do
    EXPECT_EQ(server.count("/data"), 1);
    // The entry is about 3600 seconds old, past a 60-second limit, so this call fetches again.
    EXPECT_EQ(data("/data", "k", 60), QByteArray("payload"));
    EXPECT_EQ(server.count("/data"), 2);
    awaitResult(cached.cachedObject<Item>(request("/item"), "item", 60));
    EXPECT_EQ(server.count("/item"), 2);
}

TEST_F(HttpClientCachedTest, OnlyASuccessIsStored) {
    EXPECT_EQ(data("/broken", "b"), QByteArray(R"({"name":"error page","size":0})"));
    EXPECT_FALSE(store->exists("b"));
    const Item page = awaitResult(cached.cachedObject<Item>(request("/broken"), "bo"));
    EXPECT_EQ(page.name, QStringLiteral("error page"));
    EXPECT_FALSE(store->exists("bo"));
    data("/broken", "b");
    // Nothing was stored for the 500, so all three calls reached the server.
    EXPECT_EQ(server.count("/broken"), 3);
}

TEST_F(HttpClientCachedTest, AFailedSaveStillReturnsTheBytes) {
    // A key that is no safe file name skips the cache.
    EXPECT_EQ(data("/data", "../escape"), QByteArray("payload"));
    // The key is refused as a file name, so nothing is written outside the folder.
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath("../escape")));
    // A folder gone from under the store.
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    // With the folder gone the save fails, but the fetched bytes are still returned.
    EXPECT_EQ(data("/data", "k"), QByteArray("payload"));
    const Item item = awaitResult(cached.cachedObject<Item>(request("/item"), "item"));
    EXPECT_EQ(item.name, QStringLiteral("lamp"));
}

TEST_F(HttpClientCachedTest, NothingAnsweringGivesEmptyBytesOrTheTransportError) {
    const HttpClient::Request unreachable(
        QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(TestHttpServer::closedPort())));
    // cachedData turns a transport failure into empty bytes, while cachedObject throws
    // NetworkError for the same request.
    EXPECT_EQ(awaitResult(cached.cachedData(unreachable, "u")), QByteArray());
    EXPECT_THROW(awaitResult(cached.cachedObject<Item>(unreachable, "u")), NetworkError);
    HttpClient::Request refused = request("/data");
    // A header value holding CR LF makes the request fail, which also gives empty bytes.
    refused.headers = {{QStringLiteral("X"), QStringLiteral("a\r\nb")}};
    EXPECT_EQ(awaitResult(cached.cachedData(refused, "r")), QByteArray());
    EXPECT_FALSE(store->exists("u"));
}

TEST_F(HttpClientCachedTest, ABodyThatDoesNotDecodeFailsAndStoresNothing) {
    EXPECT_THROW(awaitResult(cached.cachedObject<Item>(request("/invalid"), "i")), DecodingError);
    EXPECT_FALSE(store->exists("i"));
}

TEST_F(HttpClientCachedTest, OtherCallsGoOnWhileOneWaitsForTheNetwork) {
    data("/data", "stored");
    // The server holds the /item reply until release, so the wait below only sees the request
    // arrive.
    server.hold("/item");
    QFuture<Item> waiting = cached.cachedObject<Item>(request("/item"), "item");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/item") == 1; }, 10000));

    // A hit is served while the other call still waits on the network.
    EXPECT_EQ(data("/data", "stored"), QByteArray("payload"));
    EXPECT_FALSE(waiting.isFinished());

    server.release("/item");
    EXPECT_EQ(awaitResult(waiting).name, QStringLiteral("lamp"));
}

TEST_F(HttpClientCachedTest, WithoutAStoreEveryCallGoesToTheNetwork) {
    cached.setStorage(nullptr);
    EXPECT_EQ(data("/data", "k"), QByteArray("payload"));
    EXPECT_EQ(data("/data", "k"), QByteArray("payload"));
    EXPECT_EQ(server.count("/data"), 2);
}

TEST(HttpClientCachedFolder, MakesItsStoreUnderApplicationSupport) {
    const HttpClient::Cached cached(std::make_shared<HttpClient>(loopbackSession()),
                                    QStringLiteral("Responses"));
    ASSERT_NE(cached.storage(), nullptr);
    EXPECT_TRUE(cached.storage()->directory().endsWith(QStringLiteral("/Responses")));
    EXPECT_TRUE(QFileInfo(cached.storage()->directory()).isDir());
    const HttpClient::Cached escaping(std::make_shared<HttpClient>(loopbackSession()),
                                      QStringLiteral("../../outside"));
    // A folder name that climbs out of the application support directory leaves the client with no
    // store.
    EXPECT_EQ(escaping.storage(), nullptr);
}

}  // namespace
