/*
 * Tests the feedback mail. The body names the device from a DMI product file, the OS version and
 * the app version on one line, and is sent through a mailto URL. If no program takes that URL, a
 * fallback dialog shows the recipient and body and offers to copy them. The fixture points the DMI
 * path at a temporary file and fixes the system version. Its UrlOpener hook records each URL and
 * answers with `accepts`, and TearDown restores all three.
 */
#include "platform/UrlOpener.h"
#include "shell/AppInfo.h"
#include "shell/BundleInfo.h"
#include "shell/FeedbackMail.h"
#include "shell/FeedbackMailFallback.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;

// A fake firmware file, a fixed system version and fixed versions; every URL open is recorded and
// answered with `accepts`.
class FeedbackMailFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        FeedbackMail::dmiProductNamePath = dir.filePath("product_name");
        FeedbackMail::systemVersionSource = [] { return QStringLiteral("Linux 6 (test)"); };
        platform::UrlOpener::setHandlerForTesting([this](const QUrl& url) {
            opened << url;
            return accepts;
        });
    }
    void TearDown() override {
        platform::UrlOpener::setHandlerForTesting({});
        FeedbackMail::dmiProductNamePath = QStringLiteral("/sys/class/dmi/id/product_name");
        FeedbackMail::systemVersionSource = {};
    }

    void writeModel(const QByteArray& text) {
        QFile file(FeedbackMail::dmiProductNamePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir;
    // Constructing a Replacement swaps in these bundle values, so the body shows version 1.2.3 and
    // build 45.
    BundleInfo::Replacement versions{QVariantMap{{"CFBundleShortVersionString", QStringLiteral("1.2.3")},
                                                 {"CFBundleVersion", QStringLiteral("45")}}};
    QList<QUrl> opened;
    bool accepts = true;
};

TEST_F(FeedbackMailFixture, BodyNamesDeviceSystemAndAppOnOneLine) {
    writeModel("ThinkPad X1 Carbon\n");
    EXPECT_EQ(FeedbackMail::currentBody(),
              "Sent from: ThinkPad X1 Carbon - OS Version: Linux 6 (test) - App version 1.2.3 (45)");

    BundleInfo::Replacement noVersions(QVariantMap{});
    // With both bundle keys missing, each version slot shows a warning sign in place of a number.
    EXPECT_TRUE(FeedbackMail::currentBody().endsWith(" - App version \u26A0\uFE0F (\u26A0\uFE0F)"));
}

TEST_F(FeedbackMailFixture, DeviceModelIsOneShortCleanLineOrTheFallback) {
    // Surrounding whitespace is trimmed and inner line breaks become single spaces. A run of
    // control characters also becomes one space, though printable text after ESC stays. Text that
    // is only whitespace falls back to the unknown model, and 300 characters are cut to 128.
    const struct {
        QByteArray file;
        QString model;
    } cases[] = {
        {"Precision 5570\n", "Precision 5570"},
        {"  Two\nLines\r\n", "Two Lines"},
        {"Ctrl\x01\x1b[31mChars", "Ctrl [31mChars"},
        {" \n\t", FeedbackMail::unknownDeviceModel},
        {QByteArray(300, 'x'), QString(128, 'x')},
    };
    for (const auto& c : cases) {
        writeModel(c.file);
        EXPECT_EQ(FeedbackMail::deviceModel(), c.model) << c.file.toStdString();
    }
    // A missing file gives the same fallback as a blank one.
    QFile::remove(FeedbackMail::dmiProductNamePath);
    EXPECT_EQ(FeedbackMail::deviceModel(), FeedbackMail::unknownDeviceModel);
}

TEST_F(FeedbackMailFixture, MailtoEncodesEveryReservedCharacterSoNothingAddsHeaders) {
    // The model holds &, +, #, ?, = and @. Left unencoded, these could end the body or start
    // another mailto field.
    writeModel("Box & Co+ #1?cc=x@y.invalid/");
    const QUrl url = FeedbackMail::mailtoUrl(AppLinks::supportEmail, FeedbackMail::currentBody());
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              "mailto:" + AppLinks::supportEmail +
                  "?body=Sent%20from%3A%20Box%20%26%20Co%2B%20%231%3Fcc%3Dx%40y.invalid%2F%20-%20OS%20Version%3A%20"
                  "Linux%206%20%28test%29%20-%20App%20version%201.2.3%20%2845%29");
    const QUrlQuery query(url);
    // Exactly one query item proves no character split the body into further fields.
    ASSERT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), FeedbackMail::currentBody());
    EXPECT_EQ(url.path(), AppLinks::supportEmail);
}

TEST_F(FeedbackMailFixture, AMailProgramTakesTheLinkAndTheCallerHearsOnce) {
    writeModel("Precision 5570");
    QWidget parent;
    int dismissed = 0;
    // The opener accepts, so the callback runs once right away and no dialog is made.
    presentFeedbackMail(&parent, [&] { ++dismissed; });
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], FeedbackMail::mailtoUrl(AppLinks::supportEmail, FeedbackMail::currentBody()));
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(parent.findChild<FeedbackMailFallback*>(), nullptr);
}

TEST_F(FeedbackMailFixture, WithoutAMailProgramTheDialogOffersTheTextToCopy) {
    writeModel("Precision 5570");
    // The opener declines the mailto URL, which must bring up the fallback dialog under the
    // parent.
    accepts = false;
    QWidget parent;
    int dismissed = 0;
    presentFeedbackMail(&parent, [&] { ++dismissed; });
    auto* dialog = parent.findChild<FeedbackMailFallback*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(dismissed, 0) << "still open";
    EXPECT_EQ(dialog->recipientLabel()->text(), AppLinks::supportEmail);
    EXPECT_EQ(dialog->bodyLabel()->text(), FeedbackMail::currentBody());
    EXPECT_TRUE(dialog->bodyLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);

    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(dialog->copyButton(), Qt::LeftButton);
    // The copied text is the recipient, a blank line, then the body.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), AppLinks::supportEmail + "\n\n" + FeedbackMail::currentBody());
    EXPECT_EQ(dismissed, 0) << "copying leaves the dialog open";

    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    // This flushes the deferred deletion of the closed dialog, so the check below sees it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(parent.findChild<FeedbackMailFallback*>(), nullptr);
    EXPECT_EQ(dismissed, 1) << "closing and deleting count as one dismissal";
}

TEST_F(FeedbackMailFixture, ADialogTakenAwayWithItsParentStillDismissesOnce) {
    accepts = false;
    int dismissed = 0;
    {
        // The parent is destroyed at the end of this scope, and the still-open dialog goes with
        // it.
        QWidget parent;
        presentFeedbackMail(&parent, [&] { ++dismissed; });
        ASSERT_NE(parent.findChild<FeedbackMailFallback*>(), nullptr);
    }
    // Destroying the dialog with its parent dismisses exactly once, though it was never closed.
    EXPECT_EQ(dismissed, 1);
}

}  // namespace
