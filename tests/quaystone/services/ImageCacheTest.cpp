/*
 * Tests ImageCache, which downloads images by address, stores them as files in a folder and reads
 * them back. It also tests CachedAsyncImage, a widget that asks a loader for its address's image
 * when shown and swaps its placeholder for a content widget. ImageCacheTest routes a fixed set of
 * images and non-images, points each cache at a temporary folder, and simulates a restart by
 * building a new cache on that folder. server.count() then shows how many fetches really happened.
 * The widget tests plug in either the cache's loader or ManualLoader, whose futures finish only
 * when the test says.
 */
#include "NetworkTestSupport.h"
#include "TestHttpServer.h"
#include "services/CachedAsyncImage.h"
#include "services/ImageCache.h"
#include "services/NetworkError.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QPromise>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace quaystone;

NetworkSession::Configuration noProxy() {
    NetworkSession::Configuration configuration;
    configuration.proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    return configuration;
}

QByteArray transparentPng() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // A 4x4 image, transparent everywhere except one opaque blue pixel at (0,0). The opposite
    // corner (3,3) is what the JPEG test reads back.
    image.setPixelColor(0, 0, QColor(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ImageCacheTest : public ::testing::Test {
protected:
    ImageCacheTest() {
        server.route("/icon.png", TestHttpServer::ok(TestHttpServer::png(), "image/png"));
        // Same bytes as /icon.png under a path that differs only in case, used to show the cache
        // key keeps case.
        server.route("/Icon.png", TestHttpServer::ok(TestHttpServer::png(), "image/png"));
        server.route("/photo.jpg", TestHttpServer::ok(TestHttpServer::jpeg(), "image/jpeg"));
        server.route("/page.html", TestHttpServer::ok("<html>not an image</html>", "text/html"));
        server.route("/clear.png", TestHttpServer::ok(transparentPng(), "image/png"));
        // One byte over maximumImageBytes, so only the size limit can be what refuses it.
        server.route("/huge.png",
                     TestHttpServer::ok(QByteArray(ImageCache::maximumImageBytes + 1, 'x'), "image/png"));
    }

    std::shared_ptr<ImageCache> makeCache() {
        platform::ObjectStore::Options options;
        // Only the directory is set. Every cache made here shares folder, which is what lets a
        // fresh cache find an earlier cache's files.
        options.directory = folder.path();
        return std::make_shared<ImageCache>(options, noProxy());
    }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }

    // Declared before cache: members are built in declaration order and makeCache reads
    // folder.path(). They are destroyed in reverse, so the cache is gone before its folder is
    // deleted.
    QTemporaryDir folder;
    TestHttpServer server;
    std::shared_ptr<ImageCache> cache = makeCache();
};

TEST_F(ImageCacheTest, DownloadsOnceAndNotAgainAfterARestart) {
    const QUrl url = server.url("/photo.jpg");
    awaitResult(cache->downloadImage(url));
    // The second call finds the stored file and does not fetch, and the stored image keeps the
    // jpeg's 4x3 size.
    awaitResult(cache->downloadImage(url));
    const std::optional<QImage> image = awaitResult(cache->cachedImage(url));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(4, 3));
    EXPECT_EQ(files(), QStringList{ImageCache::cacheKey(url)});

    // A new cache on the same folder stands for a restart. It must find the file on disk, keeping
    // the fetch count for /photo.jpg at 1.
    cache = makeCache();
    awaitResult(cache->downloadImage(url));
    EXPECT_TRUE(awaitResult(cache->cachedImage(url)).has_value());
    EXPECT_EQ(server.count("/photo.jpg"), 1);
}

TEST_F(ImageCacheTest, ALookupWaitsForTheDownloadUnderWay) {
    TestHttpServer::Reply slow = TestHttpServer::ok(TestHttpServer::png(), "image/png");
    // The 200 ms delay keeps the download in flight when cachedImage is called. The lookup must
    // therefore wait for it rather than report nothing stored.
    slow.delayMs = 200;
    server.route("/slow.png", slow);
    const QUrl url = server.url("/slow.png");
    QFuture<void> download = cache->downloadImage(url);
    QFuture<std::optional<QImage>> lookup = cache->cachedImage(url);
    EXPECT_TRUE(awaitResult(lookup).has_value());
    EXPECT_TRUE(download.isFinished());
}

TEST_F(ImageCacheTest, NamesFilesByTheDigestOfTheExactAddress) {
    const QString key = ImageCache::cacheKey(QUrl("https://example.com/a.png"));
    // The key is the lower-case hex SHA-256 of the URL text, 64 characters, and serves directly as
    // the file name.
    EXPECT_EQ(key,
              QString::fromLatin1(
                  QCryptographicHash::hash("https://example.com/a.png", QCryptographicHash::Sha256).toHex()));
    awaitResult(cache->downloadImage(server.url("/icon.png")));
    awaitResult(cache->downloadImage(server.url("/Icon.png")));
    QStringList expected{ImageCache::cacheKey(server.url("/icon.png")),
                         ImageCache::cacheKey(server.url("/Icon.png"))};
    // Sorted to match the listing's name order. The two keys differ, so /icon.png and /Icon.png
    // leave two files.
    expected.sort();
    EXPECT_EQ(files(), expected);
}

TEST_F(ImageCacheTest, LeavesNoFileForBytesThatAreNoImage) {
    awaitResult(cache->downloadImage(server.url("/page.html")));
    EXPECT_TRUE(files().isEmpty());
    // With no file stored, a lookup throws ObjectStore::Error rather than returning nullopt,
    // unlike the cache without storage further down.
    EXPECT_THROW(awaitResult(cache->cachedImage(server.url("/page.html"))), platform::ObjectStore::Error);
}

TEST_F(ImageCacheTest, RefusesWhatItMustNotFetch) {
    QTemporaryDir elsewhere;
    QFile local(elsewhere.filePath("secret.png"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(TestHttpServer::png());
    local.close();
    // Three refusals: a body over the size limit, a file: URL to a real, readable PNG (so only the
    // scheme is refused), and a port from closedPort(). None may leave a file.
    for (const QUrl& url :
         {server.url("/huge.png"), QUrl::fromLocalFile(local.fileName()),
          QUrl(QStringLiteral("http://127.0.0.1:%1/x.png").arg(TestHttpServer::closedPort()))})
        EXPECT_THROW(awaitResult(cache->downloadImage(url)), NetworkError) << url.toString().toStdString();
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(ImageCacheTest, RemovingMakesTheNextShowingDownloadAgain) {
    const QUrl url = server.url("/icon.png");
    awaitResult(cache->downloadImage(url));
    awaitResult(cache->removeCachedImage(url));
    EXPECT_TRUE(files().isEmpty());
    awaitResult(cache->removeCachedImage(url));  // nothing there: no error
    awaitResult(cache->downloadImage(url));
    // Removal really emptied the cache: the third download went to the server, making two fetches.
    EXPECT_EQ(server.count("/icon.png"), 2);
}

TEST_F(ImageCacheTest, StoresJpegWithTransparencyOnWhite) {
    const QUrl url = server.url("/clear.png");
    awaitResult(cache->downloadImage(url));
    QFile file(QDir(folder.path()).filePath(ImageCache::cacheKey(url)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(3) == QByteArray("\xff\xd8\xff"));
    const QImage stored = *awaitResult(cache->cachedImage(url));
    // Pixel (3,3) was fully transparent. After storing as JPEG, which has no alpha, it must come
    // back near white; 240 rather than 255 leaves room for lossy compression.
    const QColor corner = stored.pixelColor(3, 3);
    EXPECT_GE(corner.red(), 240);
    EXPECT_GE(corner.green(), 240);
    EXPECT_GE(corner.blue(), 240);
}

TEST_F(ImageCacheTest, DownloadsWithTheClientsTimeoutAndSafeRedirects) {
    const QNetworkRequest request =
        NetworkSession::networkRequest(ImageCache::downloadRequest(QUrl("https://a.b/c.png")));
    EXPECT_EQ(request.transferTimeout(), 60000);
    EXPECT_EQ(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
              int(QNetworkRequest::NoLessSafeRedirectPolicy));
}

TEST(ImageCacheStore, LivesInItsFolderUnderApplicationSupportAndIsInertWithoutOne) {
    const platform::ObjectStore::Options options = ImageCache::defaultStoreOptions();
    // By default only the folder name is set, and directory is left empty.
    EXPECT_EQ(options.folder, QStringLiteral("Quaystone.ImageCache"));
    EXPECT_FALSE(options.directory.has_value());

    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::ObjectStore::Options impossible;
    // A path below a regular file can't become a directory, so this cache ends up with no storage.
    impossible.directory = dir.filePath("file/below-a-file");
    ImageCache inert(impossible, noProxy());
    // Without storage, a lookup yields nullopt, and both download and removal still complete
    // without throwing.
    EXPECT_FALSE(inert.hasStorage());
    EXPECT_EQ(awaitResult(inert.cachedImage(QUrl("http://127.0.0.1:1/a.png"))), std::nullopt);
    awaitResult(inert.downloadImage(QUrl("http://127.0.0.1:1/a.png")));
    awaitResult(inert.removeCachedImage(QUrl("http://127.0.0.1:1/a.png")));
}

// --- the widget ---

QWidget* contentLabel(const QImage& image) {
    // Shows the image's size and is named "content" so showsContent can find it. The object names
    // are how the tests tell content and placeholder apart.
    auto* label = new QLabel(QStringLiteral("image %1x%2").arg(image.width()).arg(image.height()));
    label->setObjectName(QStringLiteral("content"));
    return label;
}

QWidget* placeholderLabel() {
    auto* label = new QLabel(QStringLiteral("placeholder"));
    label->setObjectName(QStringLiteral("placeholder"));
    return label;
}

bool showsContent(const CachedAsyncImage& view) {
    // findChild searches children recursively by object name.
    return view.findChild<QLabel*>(QStringLiteral("content")) != nullptr;
}

class CachedAsyncImageTest : public ImageCacheTest {
protected:
    std::unique_ptr<CachedAsyncImage> makeView(std::optional<QUrl> url) {
        auto view = std::make_unique<CachedAsyncImage>(std::move(url), contentLabel, placeholderLabel);
        // The loader is made from the cache the fixture holds when the view is built. A view made
        // after cache = makeCache() therefore reads through the new cache.
        view->setLoader(CachedAsyncImage::cacheLoader(cache));
        return view;
    }
    // Shows the view and waits for the load that showing starts.
    static void showAndWait(CachedAsyncImage& view) {
        // The spy is made before show() because QSignalSpy only counts emissions after it exists,
        // and the load starts on showing. The wait allows up to 10 s.
        QSignalSpy loaded(&view, &CachedAsyncImage::uxImageChanged);
        view.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() > 0; }, 10000));
    }
};

TEST_F(CachedAsyncImageTest, WithoutAnAddressShowsThePlaceholderAndTouchesNothing) {
    int loads = 0;
    CachedAsyncImage view(std::nullopt, contentLabel, placeholderLabel);
    // Counts calls and returns an empty future; with no address it must never be called.
    view.setLoader([&](const QUrl&) {
        ++loads;
        return QFuture<std::optional<QImage>>();
    });
    view.show();
    // Lets any queued work from showing run before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(loads, 0);
    EXPECT_NE(view.findChild<QLabel*>(QStringLiteral("placeholder")), nullptr);
}

TEST_F(CachedAsyncImageTest, TwoShowingsDownloadOnceAndARestartNone) {
    const QUrl url = server.url("/photo.jpg");
    auto first = makeView(url);
    showAndWait(*first);
    EXPECT_TRUE(showsContent(*first));
    auto second = makeView(url);
    showAndWait(*second);
    EXPECT_TRUE(showsContent(*second));
    // After the restart, the third view reads the file the first download left, so the server is
    // still asked only once.
    cache = makeCache();
    auto afterRestart = makeView(url);
    showAndWait(*afterRestart);
    EXPECT_TRUE(showsContent(*afterRestart));
    EXPECT_EQ(server.count("/photo.jpg"), 1);
}

TEST_F(CachedAsyncImageTest, NonImageBytesKeepThePlaceholder) {
    auto view = makeView(server.url("/page.html"));
    // showAndWait returning proves uxImageChanged fired even for a load that produced no image,
    // and no file was left behind.
    showAndWait(*view);
    EXPECT_FALSE(view->uxImage().has_value());
    EXPECT_FALSE(showsContent(*view));
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(CachedAsyncImageTest, AfterRemovalTheNextShowingDownloadsAgain) {
    const QUrl url = server.url("/icon.png");
    auto view = makeView(url);
    showAndWait(*view);
    awaitResult(cache->removeCachedImage(url));
    auto again = makeView(url);
    showAndWait(*again);
    EXPECT_TRUE(showsContent(*again));
    // The first view fetched once, and removal forced the second view to fetch again.
    EXPECT_EQ(server.count("/icon.png"), 2);
}

TEST_F(CachedAsyncImageTest, ChangingTheAddressLoadsItAndNothingKeepsThePicture) {
    auto view = makeView(server.url("/photo.jpg"));
    showAndWait(*view);
    QSignalSpy loaded(view.get(), &CachedAsyncImage::uxImageChanged);
    // Changing the address of a shown view starts a load at once, and only /icon.png is fetched
    // for it.
    view->setUrl(server.url("/icon.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() == 1; }, 10000));
    EXPECT_EQ(server.count("/icon.png"), 1);

    // Clearing the address starts no load and emits nothing. The last image and its content widget
    // stay.
    view->setUrl(std::nullopt);
    QTest::qWait(20);
    EXPECT_EQ(loaded.count(), 1);
    ASSERT_TRUE(view->uxImage().has_value());
    EXPECT_TRUE(showsContent(*view));
}

// Loads finish in the order the test says.
class ManualLoader {
public:
    CachedAsyncImage::Loader loader() {
        // Each call records a started promise under its address and hands back its future; a
        // second call for the same address replaces the entry. The lambda captures this, so the
        // ManualLoader must outlive every load it serves.
        return [this](const QUrl& url) {
            auto promise = std::make_shared<QPromise<std::optional<QImage>>>();
            promise->start();
            pending[url] = promise;
            return promise->future();
        };
    }
    void finish(const QUrl& url, QSize size) {
        // at() throws std::out_of_range for an address never requested. The result is an RGB32
        // image of the given size.
        pending.at(url)->addResult(QImage(size, QImage::Format_RGB32));
        pending.at(url)->finish();
    }
    // shared_ptr keeps each promise alive in the map until the test finishes it.
    std::map<QUrl, std::shared_ptr<QPromise<std::optional<QImage>>>> pending;
};

TEST_F(CachedAsyncImageTest, ASlowEarlierLoadNeverReplacesTheCurrentAddress) {
    const QUrl a("https://example.com/a.png");
    const QUrl b("https://example.com/b.png");
    ManualLoader loads;
    CachedAsyncImage view(a, contentLabel, placeholderLabel);
    view.setLoader(loads.loader());
    view.show();
    // Showing started a load for a. The change to b starts a second one while the first is still
    // pending, giving two entries.
    view.setUrl(b);
    ASSERT_EQ(loads.pending.size(), 2u);

    loads.finish(b, {2, 2});
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.uxImage().has_value(); }, 5000));
    // a finishes last with 9x9, but it is no longer the view's address, so the 2x2 image from b
    // must stay.
    loads.finish(a, {9, 9});
    QTest::qWait(20);
    EXPECT_EQ(view.uxImage()->size(), QSize(2, 2));
}

TEST_F(CachedAsyncImageTest, LoadsOnEveryShowingAndOnAChangeWhileShown) {
    const QUrl a("https://example.com/a.png");
    const QUrl b("https://example.com/b.png");
    ManualLoader loads;
    std::vector<QUrl> asked;
    CachedAsyncImage view(a, contentLabel, placeholderLabel);
    view.setLoader([&](const QUrl& url) {
        asked.push_back(url);
        return loads.loader()(url);
    });
    view.setUrl(b);  // hidden: the showing loads it
    view.setUrl(b);
    view.show();
    view.setUrl(b);  // the same address again: no load
    view.hide();
    view.show();
    // Trace: the two changes while hidden load nothing, and the first showing loads b. Setting b
    // again while shown does not load, while hiding then showing loads b once more. a itself is
    // never loaded, since it was replaced before the first showing.
    EXPECT_EQ(asked, std::vector<QUrl>({b, b}));
}

TEST_F(CachedAsyncImageTest, AResultAfterTheWidgetIsGoneIsDropped) {
    const QUrl a("https://example.com/a.png");
    ManualLoader loads;
    int contentMade = 0;
    auto view = std::make_unique<CachedAsyncImage>(
        a,
        [&](const QImage& image) {
            ++contentMade;
            return contentLabel(image);
        },
        placeholderLabel);
    view->setLoader(loads.loader());
    view->show();
    // The widget is destroyed while its load is still pending. Finishing that load afterward must
    // not call the content factory.
    view.reset();
    loads.finish(a, {2, 2});
    // The wait gives any queued delivery a chance to run before the count is read.
    QTest::qWait(20);
    EXPECT_EQ(contentMade, 0);
}

}  // namespace
