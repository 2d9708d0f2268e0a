/*
 * Tests how a file given from outside becomes a hand-off. FileHandOff::handOffFile copies an image
 * file into the app-group folder as shared_image.jpg and answers with the shared-image link. It
 * refuses text, missing paths, folders and FIFOs without writing anything there. A CheckedFile
 * fault hook and a really full disk check that a failed write leaves the waiting hand-off in place
 * and reports the strerror text. Two paths are covered: LumaveilApp::linkForArgument, and
 * handleMessage in a running LumaveilApp, whose StateManager raises an error popup once the file
 * has been looked at off the GUI thread.
 */
#include "editor/StateManager.h"
#include "platform/CheckedFile.h"
#include "platform/Console.h"
#include "shell/FileHandOff.h"
#include "shell/LumaveilApp.h"
#include "support/TestPaths.h"
#include "support/TestServices.h"
#include "support/TinyDisk.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

using namespace lumaveil;

// Builds on TestPaths, whose root folder holds each test's inputs and whose app-group folder
// receives the hand-off.
class FileHandOffTest : public testsupport::TestPaths {
protected:
    // A file of plain text under an image's name or its own.
    QString textFile(const QString& name) const {
        const QString path = root.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The content is never an image whatever the name, so a ".png" name checks that refusal
        // comes from reading the file, not from its extension.
        f.write("just text");
        return path;
    }
};

TEST_F(FileHandOffTest, ImageFileBecomesTheSharedImageAndItsLink) {
    const QString picture = root.filePath("shot.png");
    QImage image(12, 8, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    ASSERT_TRUE(image.save(picture));
    EXPECT_EQ(FileHandOff::handOffFile(picture), "lumaveil://shared-image?category=Markup");
    // The hand-off always lands under this fixed name in the app-group folder, whatever the
    // source's format.
    const QString handed = platform::Paths::appGroupDir().value() + "/shared_image.jpg";
    QFile a(picture), b(handed);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // The source is a PNG yet the target is named .jpg: equal bytes prove the file is copied, not
    // decoded and re-encoded.
    EXPECT_EQ(a.readAll(), b.readAll()) << "the bytes are handed over as they are, alpha included";
    // A marker file is also left in the app-group folder, and the test requires it after a
    // successful hand-off.
    EXPECT_TRUE(QFile::exists(platform::Paths::appGroupDir().value() + "/debug_extension_ran.txt"));
}

TEST_F(FileHandOffTest, NonImagesAndMissingFilesAreRefused) {
    const QString text = textFile("notes.png");
    // Text under a .png name, a path that does not exist and a folder (root itself) are each
    // refused.
    EXPECT_FALSE(FileHandOff::handOffFile(text));
    EXPECT_FALSE(FileHandOff::handOffFile(root.filePath("missing.png")));
    EXPECT_FALSE(FileHandOff::handOffFile(root.path()));
    // No refusal may leave a partial shared_image.jpg behind.
    EXPECT_FALSE(QFile::exists(platform::Paths::appGroupDir().value() + "/shared_image.jpg"));
}

TEST_F(FileHandOffTest, AFullDiskKeepsTheWaitingHandOffAndSaysWhy) {
    const QString handed = platform::Paths::appGroupDir().value() + "/shared_image.jpg";
    const QString first = root.filePath("first.png"), second = root.filePath("second.png");
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(first));
    ASSERT_TRUE(QImage(9, 9, QImage::Format_RGB32).save(second));
    // The first hand-off succeeds unfaulted; its bytes are kept to show later that the failed one
    // did not touch them.
    ASSERT_TRUE(FileHandOff::handOffFile(first));
    QFile waiting(handed);
    ASSERT_TRUE(waiting.open(QIODevice::ReadOnly));
    const QByteArray before = waiting.readAll();
    waiting.close();

    // The hook returns an errno for a step, or 0 for no fault; only the sync step fails, so the
    // data is written but cannot be flushed to disk.
    platform::CheckedFile::setFaultHook([](platform::CheckedFile::Step step, const QString&) {
        return step == platform::CheckedFile::Step::sync ? ENOSPC : 0;
    });
    platform::ConsoleCapture console;
    QString reason;
    EXPECT_FALSE(FileHandOff::handOffFile(second, &reason));
    // Cleared straight after the call so no later file operation in this or another test is failed
    // by it.
    platform::CheckedFile::setFaultHook({});
    // On failure, prints every captured console line to show what was logged instead.
    EXPECT_TRUE(console.contains(std::strerror(ENOSPC))) << console.lines().join('\n').toStdString();
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    ASSERT_TRUE(waiting.open(QIODevice::ReadOnly));
    // The earlier hand-off is still there byte for byte, so the new one never replaced it.
    EXPECT_EQ(waiting.readAll(), before);
}

// With the app's folder on a full disk the user is told the disk is full, not that the picture is bad:
// from the command line and from a file forwarded to the running window alike.
TEST_F(FileHandOffTest, OnAFullDiskTheMessageNamesTheLackOfSpace) {
    // Outside TinyDisk's environment, this run hands the test to runInside and ends here.
    if (!testsupport::TinyDisk::inside()) return testsupport::TinyDisk::runInside();
    QTemporaryDir mountPoint;
    const testsupport::TinyDisk disk(mountPoint.path());
    // Skipped where the small disk cannot be mounted, e.g. without the needed rights.
    if (!disk.mounted()) GTEST_SKIP();
    const QString container = mountPoint.filePath("group");
    // Points the app-group folder at the small disk, so only the hand-off's own write meets the
    // lack of space.
    platform::Paths::overrideLocation(platform::Paths::Location::AppGroup, container);
    ASSERT_TRUE(platform::Paths::ensurePrivateDir(container));
    const QString picture = root.filePath("shot.png");
    // Saved under root before the small disk is filled, so reading the picture still works.
    ASSERT_TRUE(QImage(64, 64, QImage::Format_RGB32).save(picture));
    testsupport::TinyDisk::fill(mountPoint.filePath("filler"));
    const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));

    QString reason;
    // The command-line path: the reason is the strerror text alone.
    EXPECT_FALSE(LumaveilApp::linkForArgument(picture, &reason));
    EXPECT_EQ(reason, noSpace);

    testsupport::TestServices services{*defaults, testsupport::TestServices::Reach::library};
    LumaveilApp app(services.get());
    StateManager& state = app.state();
    state.setShowMessagePopup(false);
    // The running window's path: the picture's address arrives as a file URL.
    app.handleMessage(QUrl::fromLocalFile(picture).toString());
    // The popup is raised asynchronously; waits up to 10 seconds for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.showMessagePopup(); }, 10000));
    // The window prefixes the reason with the file name in curly quotes.
    EXPECT_EQ(state.popupMessage().text, QString::fromUtf8("Cannot open \u201cshot.png\u201d: ") + noSpace);
    EXPECT_FALSE(QFile::exists(container + "/shared_image.jpg"));
    state.setShowMessagePopup(false);
}

TEST_F(FileHandOffTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    const QString fifo = root.filePath("shot.png");
    // Opening a FIFO for reading blocks until a writer appears, so the refusal must come from
    // checking the file's type first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    platform::ConsoleCapture console;
    EXPECT_FALSE(FileHandOff::handOffFile(fifo));
    EXPECT_TRUE(console.contains("not a regular file"));
    EXPECT_FALSE(QFile::exists(platform::Paths::appGroupDir().value() + "/shared_image.jpg"));
}

TEST_F(FileHandOffTest, ArgumentsAreLinksOfOursOrImageFiles) {
    // The space in the name makes the file URL form percent-encode it, so both forms must map back
    // to the same file.
    const QString picture = root.filePath("a b.png");
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(picture));
    // A link in the app's own scheme is passed through unchanged.
    EXPECT_EQ(LumaveilApp::linkForArgument("lumaveil://open"), "lumaveil://open");
    EXPECT_EQ(LumaveilApp::linkForArgument(picture), FileHandOff::sharedImageLink);
    EXPECT_EQ(LumaveilApp::linkForArgument(QUrl::fromLocalFile(picture).toString()), FileHandOff::sharedImageLink);
    // Only local files count: an https URL and a command-line flag both give no link.
    EXPECT_FALSE(LumaveilApp::linkForArgument("https://example.invalid/x.png"));
    EXPECT_FALSE(LumaveilApp::linkForArgument("--some-flag"));
}

// A later launch hands a file it could not take to the running window by its address; the window looks
// at it once more off its thread and says in a popup that it is no image.
TEST_F(FileHandOffTest, AForwardedNonImageGetsAPopupInTheRunningWindow) {
    // A plain .txt name, unlike the .png one above.
    const QString text = textFile("notes.txt");
    testsupport::TestServices services{*defaults, testsupport::TestServices::Reach::library};
    LumaveilApp app(services.get());
    StateManager& state = app.state();
    state.setShowMessagePopup(false);
    app.handleMessage(QUrl::fromLocalFile(text).toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.showMessagePopup(); }, 10000));
    // The popup must be of the error kind, not just any message.
    EXPECT_EQ(state.popupMessage().kind, PopupMessage::Kind::error);
    EXPECT_EQ(state.popupMessage().text, QString::fromUtf8("Cannot open \u201cnotes.txt\u201d: not a readable image"));
    // Nothing is written to the app-group folder for the refused file.
    EXPECT_FALSE(QFile::exists(platform::Paths::appGroupDir().value() + "/shared_image.jpg"));
    state.setShowMessagePopup(false);
}

}  // namespace
