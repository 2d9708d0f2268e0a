/*
 * Tests the app's share, open-address and rate-app actions through AppActionManager, driving the
 * share sheet with real clicks. The fixture counts photoShared posts and routes every URL opening
 * into a list, then clears both hooks in TearDown so one test's stubs never reach the next. A
 * share test must first show and activate a window, because the sheet is found as a child of that
 * window, and with none active only the completion runs. Save As is steered by replacing
 * chooseSavePath, while write faults and thread checks go through CheckedFile's fault hook, which
 * each test clears after use.
 */
#include "flow/Config.h"
#include "platform/CheckedFile.h"
#include "tools/ToolCommands.h"
#include "platform/NotificationCenter.h"
#include "platform/ShareSheet.h"
#include "platform/UrlOpener.h"
#include "platform/WholeWindowTitle.h"
#include "shell/AppActionManager.h"
#include "shell/AppConfig.h"
#include "shell/AppInfo.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

using namespace lumaveil;

// One blue pixel at (5,5) on a red fill lets a test check a written or copied image with two
// reads: (5,5) blue, and any other point, such as (20,20), red.
QImage sample() {
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 30, 30));
    image.setPixelColor(5, 5, Qt::blue);
    return image;
}

class AppActions : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered under the fixture's own observer object; each post of photoShared adds one,
        // so `shared` counts sheet openings.
        center.addObserver(&observer, ToolNotification::photoShared,
                           [this](const platform::Notification&) { ++shared; });
        // Openings land in `opened` instead of a browser; returning true reports the URL as
        // opened.
        platform::UrlOpener::setHandlerForTesting([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override {
        // Both hooks are process-wide and capture this fixture, which is destroyed after the test,
        // so they must be cleared here.
        platform::UrlOpener::setHandlerForTesting({});
        platform::ShareSheet::chooseSavePath = nullptr;
    }

    // A sheet whose Save As writes `name` in a folder of its own.
    platform::ShareSheet* sheetSavingTo(const QString& name) {
        // Kept in a member so the lambda reads it at click time and the test can open the file
        // afterwards.
        savePath = saveFolder.filePath(name);
        platform::ShareSheet::chooseSavePath = [this](QWidget*, const QString&) { return savePath; };
        return openSheet(host, finished);
    }

    // The window must be shown and active before sharing, or no sheet opens, as the first test
    // shows; `completions` is captured by reference and must outlive the sheet.
    platform::ShareSheet* openSheet(QWidget& window, int& completions) {
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        AppActionManager::shareImage(sample(), center, [&completions] { ++completions; });
        // Null when no sheet opened, which callers check with ASSERT_NE.
        return window.findChild<platform::ShareSheet*>();
    }

    platform::NotificationCenter center;
    QWidget host;
    int finished = 0;  // completions of the sheet opened by sheetSavingTo
    QTemporaryDir saveFolder;
    QString savePath;
    QObject observer;
    int shared = 0;
    QList<QUrl> opened;
};

TEST_F(AppActions, WithoutAnActiveWindowNothingIsSharedButTheCompletionRuns) {
    int completions = 0;
    AppActionManager::shareImage(sample(), center, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(shared, 0);
}

TEST_F(AppActions, SaveAsWritesANewReadableFileAndCountsTheShareAtOnce) {
    QWidget window;
    int completions = 0;
    platform::ShareSheet* sheet = openSheet(window, completions);
    ASSERT_NE(sheet, nullptr);
    // Counted before any button is pressed.
    EXPECT_EQ(shared, 1) << "posted as soon as the sheet opens";
    EXPECT_EQ(completions, 0);
    // The title names the app, so the title bar shows it without adding the name again.
    EXPECT_EQ(sheet->windowTitle(), "Lumaveil - Redact & Highlight");
    EXPECT_EQ(sheet->windowTitle(), AppActionManager::shareTitle);
    EXPECT_TRUE(platform::WholeWindowTitle::isWhole(*sheet));

    QTemporaryDir dir;
    const QString path = dir.filePath("shared.png");
    // Replaces the fixture's path; the suggested name must carry the .png extension.
    platform::ShareSheet::chooseSavePath = [&](QWidget*, const QString& suggested) {
        EXPECT_TRUE(suggested.endsWith(".png"));
        return path;
    };
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    // The write runs off the main thread, so the test waits, bounded at 20 seconds, until the
    // completion has run once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return completions == 1; }, 20000)) << "written on a worker";
    const QImage written(path);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(40, 30));
    EXPECT_EQ(written.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(written.pixelColor(20, 20), QColor(200, 30, 30));
    EXPECT_EQ(completions, 1);
}

// On a full disk Save As keeps the file that was there, says why in the sheet, and stays open for
// another try.
TEST_F(AppActions, SaveAsOnAFullDiskKeepsTheOldFileAndShowsTheReason) {
    platform::ShareSheet* sheet = sheetSavingTo("shared.png");
    ASSERT_NE(sheet, nullptr);
    const QString path = savePath;
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the picture saved yesterday");
    }
    // The hook returns an errno per step: ENOSPC at sync and 0 elsewhere, so open and write
    // succeed and only the final sync fails; the old file's bytes must still be there afterwards.
    platform::CheckedFile::setFaultHook([](platform::CheckedFile::Step step, const QString&) {
        return step == platform::CheckedFile::Step::sync ? ENOSPC : 0;
    });
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    // Waits on saving() rather than on the completion, because a failed save leaves the sheet open
    // and `finished` at 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->saving(); }, 20000));
    // Cleared at once so no later CheckedFile use in this process sees the injected fault.
    platform::CheckedFile::setFaultHook({});

    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the picture saved yesterday");
    auto* box = sheet->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QString("The image could not be saved: ") + std::strerror(ENOSPC));
    EXPECT_EQ(box->windowTitle(), AppActionManager::shareTitle);
    EXPECT_TRUE(platform::WholeWindowTitle::isWhole(*box)) << "its sheet's title, shown once too";
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(finished, 0);
    box->close();
    sheet->reject();
}

// Encoding and writing run on a worker: the main thread keeps turning meanwhile, the sheet shows it is
// busy and can't be cancelled halfway.
TEST_F(AppActions, SaveAsWritesOnAWorkerWhileTheWindowStaysLive) {
    // Guarded: once written the sheet closes and deletes itself.
    const QPointer<platform::ShareSheet> sheet = sheetSavingTo("large.jpg");
    ASSERT_NE(sheet, nullptr);
    QSemaphore gate;
    // Starts true so the final check fails if the open step is never reached.
    std::atomic<bool> wroteOnMainThread{true};
    platform::CheckedFile::setFaultHook([&](platform::CheckedFile::Step step, const QString&) {
        // Only the open step records the thread and blocks, holding the whole write until the gate
        // is released.
        if (step == platform::CheckedFile::Step::open) {
            wroteOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            // Held until the main thread has turned; bounded so a write on the main thread fails rather than hangs.
            gate.tryAcquire(1, 20000);
        }
        return 0;
    });
    // A 1 ms timer counts main-thread turns; three ticks while the worker waits at the gate show
    // the event loop keeps running during the write.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);

    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 20000));
    EXPECT_TRUE(sheet->saving());
    EXPECT_TRUE(sheet->busyIndicator()->isVisible());
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_EQ(finished, 0);
    // A reject during the write must leave the sheet visible.
    sheet->reject();
    EXPECT_TRUE(sheet->isVisible()) << "no cancel halfway through a write";

    // Releasing the gate lets the held write finish, after which the completion runs and the sheet
    // deletes itself.
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 20000));
    platform::CheckedFile::setFaultHook({});
    EXPECT_FALSE(wroteOnMainThread);
    // The QPointer turns null once the sheet is deleted, so a dangling pointer is never read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }, 20000)) << "the sheet closes once written";
    EXPECT_EQ(QImage(savePath).size(), QSize(40, 30));
}

TEST_F(AppActions, CopyPutsTheImageOnTheClipboardAndCancelStillCompletesOnce) {
    QWidget window;
    int completions = 0;
    platform::ShareSheet* sheet = openSheet(window, completions);
    ASSERT_NE(sheet, nullptr);
    // Copy fills the clipboard and runs the completion before the click returns, so no wait is
    // needed.
    QTest::mouseClick(sheet->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->image().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(completions, 1);

    // A second sheet on the same window: reject also completes, and `shared` reaches 2 because
    // each opening posts once.
    platform::ShareSheet* second = openSheet(window, completions);
    ASSERT_NE(second, nullptr);
    second->reject();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(shared, 2);
}

TEST_F(AppActions, SavingFormatsFollowTheName) {
    QTemporaryDir dir;
    // "noext" has no extension yet still saves and reads back at 40 by 30.
    for (const char* name : {"a.jpg", "b.png", "c.bmp", "noext"}) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(platform::ShareSheet::saveImage(sample(), path)) << name;
        EXPECT_EQ(QImage(path).size(), QSize(40, 30)) << name;
    }
    QString error;
    // A path into a folder that does not exist fails and fills the error text.
    EXPECT_FALSE(platform::ShareSheet::saveImage(sample(), dir.filePath("missing/folder/x.png"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(AppActions, AddressesOpenOnlyWhenTheyAreAddresses) {
    // Only the third text has a scheme; empty or plain text opens nothing.
    AppActionManager::openURLString("not an address");
    AppActionManager::openURLString("");
    AppActionManager::openURLString("https://example.invalid/page");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://example.invalid/page"));
}

// Rate App opens the write-review page the library builds for the configured id: as the app configures
// it, the build's store id on the build's review site; only a page a browser opens.
TEST_F(AppActions, RateAppOpensTheWriteReviewPageForTheConfiguredId) {
    // Fills the library record's id and review site that rateApp reads.
    configureAppInfo();
    AppActionManager::rateApp();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], quaystone::Config::writeReviewUrl());
    const QUrl site(QString::fromUtf8(AppConfig::reviewUrl));
    EXPECT_EQ(opened[0].toString(), site.scheme() + "://" + site.authority() + "/app/" +
                                        AppActionManager::appStoreId() + "?action=write-review");

    // A null site leaves the review site unset; a null `opens` expects nothing opened.
    const struct {
        const char* name;
        const char* site;  // null: none
        const char* id;
        const char* opens;  // null: nothing
    } cases[] = {
        {"the id written later", "https://reviews.example.org", "id42",
         "https://reviews.example.org/app/id42?action=write-review"},
        {"a plain web site", "http://reviews.example.org", "id42",
         "http://reviews.example.org/app/id42?action=write-review"},
        {"no review site", nullptr, "id42", nullptr},
        {"a site no browser opens", "market://details", "id42", nullptr},
        {"an id that would change the address", "https://reviews.example.org", "id42/../x", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        // Overwrites the library's global review site and id after configureAppInfo, one case at a
        // time.
        quaystone::Config::reviewSite() = c.site ? std::optional<QUrl>(QUrl(QString::fromUtf8(c.site))) : std::nullopt;
        quaystone::Config::app().id = QString::fromUtf8(c.id);
        AppActionManager::rateApp();
        EXPECT_EQ(opened, c.opens ? QList<QUrl>{QUrl(QString::fromUtf8(c.opens))} : QList<QUrl>{});
    }
    // Leaves the review site unset and the id empty, not the configured values, for whatever runs
    // next.
    quaystone::Config::reviewSite().reset();
    quaystone::Config::app().id.clear();
}

}  // namespace
