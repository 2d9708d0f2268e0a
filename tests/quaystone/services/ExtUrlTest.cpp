/*
 * Tests the Ext<QUrl> helpers: hashing and id of the absolute URL text, image and file-name
 * checks, and file-system checks. A fixture installs a recording access scope as the shared one,
 * so each security-scoped access can be checked for a start and a matching stop around synchronous
 * work, around a future, and across a scheduler turn. The last test checks the fixed settings
 * links against one base string.
 */
#include "platform/AccessScope.h"
#include "platform/Scheduler.h"
#include "services/ExtUrl.h"
#include "services/Futures.h"
#include "services/PreferencePanes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace quaystone;

TEST(ExtUrl, Sha256HexIsTheDigestOfTheAbsoluteText) {
    const QUrl url(QStringLiteral("https://example.com/Icon.png"));
    EXPECT_EQ(
        ext(url).sha256Hex(),
        QString::fromLatin1(
            QCryptographicHash::hash("https://example.com/Icon.png", QCryptographicHash::Sha256).toHex()));
    // SHA-256 gives 32 bytes, which hex encoding writes as 64 characters.
    EXPECT_EQ(ext(url).sha256Hex().size(), 64);
    // Only the case of one path letter differs, yet the digest changes, so the path is hashed as
    // written.
    EXPECT_NE(ext(url).sha256Hex(), ext(QUrl("https://example.com/icon.png")).sha256Hex());
    // Upper-case scheme and host give the same digest, so they reach the hashed text in the same
    // form as lower case.
    EXPECT_EQ(ext(QUrl("HTTPS://EXAMPLE.com/a")).sha256Hex(), ext(QUrl("https://example.com/a")).sha256Hex());
}

TEST(ExtUrl, IsImageByExtensionOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/a.png", true},  {"file:///tmp/a.jpg", true},
        {"https://example.com/a.heic", true}, {"https://example.com/a.JPEG", true},
        {"https://example.com/a.svg", true},  {"https://example.com/a.txt", false},
        {"https://example.com/image", false}, {"https://example.com/", false},
        {"file:///tmp/.png", false},          {"https://example.com/a.unknownext", false},
    };
    // The cases show the extension check ignores case ("JPEG") and that a name made only of a dot
    // and an extension, as "/.png", is no image.
    for (const auto& [text, expected] : cases) EXPECT_EQ(ext(QUrl(text)).isImage(), expected) << text;
}

TEST(ExtUrl, FileNameWithoutExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"file:///docs/report.final.pdf", "report.final"},
        {"file:///docs/README", "README"},
        {"file:///home/me/.bashrc", ".bashrc"},
        {"https://example.com/dir/archive.tar.gz", "archive.tar"},
        {"file:///docs/folder/", "folder"},
        {"file:///docs/name.", "name."},
    };
    // Only the last suffix goes ("archive.tar.gz" keeps "archive.tar"); a leading-dot name and a
    // name ending in a dot stay whole, and a trailing slash gives the folder name.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ext(QUrl(text)).fileNameWithoutExtension(), QString::fromUtf8(expected)) << text;
}

TEST(ExtUrl, ExistsAndIsDirectory) {
    // Opening the file for writing and closing it creates it empty, which is enough for exists()
    // to report true.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("plain.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        QString path;
        bool exists;
        bool isDirectory;
    };
    const Case cases[] = {
        {dir.filePath("plain.txt"), true, false},
        {dir.filePath("missing"), false, false},
        {dir.path(), true, true},
    };
    for (const Case& c : cases) {
        const auto url = ext(QUrl::fromLocalFile(c.path));
        EXPECT_EQ(url.exists(), c.exists) << c.path.toStdString();
        EXPECT_EQ(url.isDirectory(), c.isDirectory) << c.path.toStdString();
    }
}

TEST(ExtUrl, IdIsTheAbsoluteText) {
    EXPECT_EQ(ext(QUrl("https://example.com/a")).id(), ext(QUrl("https://example.com/a")).id());
    EXPECT_NE(ext(QUrl("https://example.com/a")).id(), ext(QUrl("https://example.com/A")).id());
    // The id is the encoded text, so the space appears as %20.
    EXPECT_EQ(ext(QUrl("https://example.com/a b")).id(), QStringLiteral("https://example.com/a%20b"));
}

// Records every start and stop, and grants what the test says.
class CountingScope : public platform::AccessScope {
public:
    // Returned from every startAccessing call; tests set it false to see that a denied start still
    // brings a stop.
    bool grant = true;
    QStringList events;

    bool startAccessing(const QUrl& url) override {
        events << QStringLiteral("start ") + url.path();
        return grant;
    }
    void stopAccessing(const QUrl& url) override { events << QStringLiteral("stop ") + url.path(); }
};

class SecurityScopeTest : public ::testing::Test {
protected:
    // Installed as the shared scope for each test; the destructor puts back nullptr so later tests
    // fall back to the default and never reach this destroyed object.
    SecurityScopeTest() { platform::AccessScope::setShared(&scope); }
    ~SecurityScopeTest() override { platform::AccessScope::setShared(nullptr); }

    CountingScope scope;
    Ext<QUrl> file = ext(QUrl::fromLocalFile("/picked/a.png"));
};

TEST_F(SecurityScopeTest, TheLinuxDefaultGrantsAtOnce) {
    // With nullptr installed, shared() gives the default scope, which grants at once.
    platform::AccessScope::setShared(nullptr);
    EXPECT_TRUE(platform::AccessScope::shared().startAccessing(QUrl::fromLocalFile("/x")));
}

TEST_F(SecurityScopeTest, SynchronousAccessAlwaysStopsAfterTheWork) {
    // Even when the start is denied, the work runs and the stop follows it.
    for (bool granted : {true, false}) {
        scope.grant = granted;
        scope.events.clear();
        const int result = file.accessingSecurityScopedResource([&] {
            scope.events << QStringLiteral("work");
            return 7;
        });
        EXPECT_EQ(result, 7);
        EXPECT_EQ(scope.events, QStringList({"start /picked/a.png", "work", "stop /picked/a.png"}));
    }
    scope.events.clear();
    // The exception reaches the caller, yet the stop is still recorded.
    EXPECT_THROW(file.accessingSecurityScopedResource([]() -> int { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(scope.events, QStringList({"start /picked/a.png", "stop /picked/a.png"}));
}

TEST_F(SecurityScopeTest, AsynchronousAccessStopsWhenTheWorkSettles) {
    QPromise<int> pending;
    pending.start();
    QFuture<int> result = file.accessingSecurityScopedResourceAsync([&] { return pending.future(); });
    // While the future is pending only the start is recorded; the stop waits until it settles.
    EXPECT_EQ(scope.events, QStringList({"start /picked/a.png"}));
    pending.addResult(3);
    pending.finish();
    EXPECT_EQ(result.result(), 3);
    EXPECT_EQ(scope.events, QStringList({"start /picked/a.png", "stop /picked/a.png"}));

    scope.events.clear();
    QFuture<void> failed = file.accessingSecurityScopedResourceAsync(
        [] { return failedFuture<void>(std::make_exception_ptr(std::runtime_error("x"))); });
    // waitForFinished rethrows the stored exception, and the stop was recorded when the future
    // failed.
    EXPECT_THROW(failed.waitForFinished(), std::runtime_error);
    EXPECT_EQ(scope.events, QStringList({"start /picked/a.png", "stop /picked/a.png"}));
}

TEST_F(SecurityScopeTest, MainQueueTurnStopsOnALaterTurn) {
    // Posted tasks wait in the manual scheduler until runPending, so the stop shows up only on
    // that later turn.
    platform::ScopedManualScheduler scheduler;
    file.startAccessingForMainQueueTurn();
    EXPECT_EQ(scope.events, QStringList({"start /picked/a.png"}));
    scheduler->runPending();
    EXPECT_EQ(scope.events, QStringList({"start /picked/a.png", "stop /picked/a.png"}));
}

TEST(PreferencePanes, AreTheFixedPrivacyLinks) {
    const QString base = QStringLiteral("x-apple.systempreferences:com.apple.preference.security");
    EXPECT_EQ(PreferencePanes::securityPane, base);
    const std::pair<const QUrl&, const char*> cases[] = {
        {PreferencePanes::accessibility(), "?Privacy_Accessibility"},
        {PreferencePanes::screenCapture(), "?Privacy_ScreenCapture"},
        {PreferencePanes::pasteboard(), "?Privacy_Pasteboard"},
        {PreferencePanes::microphone(), "?Privacy_Microphone"},
        {PreferencePanes::speechRecognition(), "?Privacy_SpeechRecognition"},
    };
    for (const auto& [url, anchor] : cases) {
        EXPECT_TRUE(url.isValid());
        // Each pane URL is the base with its anchor appended.
        EXPECT_EQ(url.toString(), base + QLatin1String(anchor));
    }
}

}  // namespace
