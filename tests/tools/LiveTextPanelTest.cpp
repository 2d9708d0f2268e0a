/*
 * Tests the live text panel, which shows recognised text and one row per machine-readable code,
 * both on its own and inside the scan tool. The fixture swaps the URL opener for a handler that
 * only records URLs, so any test can check that nothing was opened. Bare panels are fed an
 * analysis of text plus codes through setAnalysis. The scan controller instead reads codes and
 * text from its picture on workers, and its tests wait for both results before checking the panel,
 * the copy popup and the haptic count.
 */
#include "tools/LiveTextPanel.h"
#include "tools/ScanViewController.h"

#include "platform/UrlOpener.h"
#include "platform/WorkerPools.h"
#include "support/CodePictures.h"
#include "support/ControllerFixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;
using platform::MachineReadableCode;
using Kind = MachineReadableCode::Kind;

class LiveTextPanelTest : public testsupport::ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        // The handler records each URL and reports success, so a click that would open a link
        // shows up in opened instead of being opened.
        platform::UrlOpener::setHandlerForTesting([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override {
        // Clearing the handler after each test keeps the recording lambda, which captures this
        // fixture, from outliving it.
        platform::UrlOpener::setHandlerForTesting({});
        ControllerFixture::TearDown();
    }
    QList<QUrl> opened;
};

// The third code's content holds markup tags and a link; its row must show them as literal text
// and never open them. Kind labels follow the code type, and the QR code whose content is a link
// reads "QR Code · Link".
TEST_F(LiveTextPanelTest, ListsEachCodesKindAndContentAsPlainTextWithACopyButton) {
    LiveTextPanel panel;
    panel.resize(400, 300);
    panel.show();
    const std::vector<MachineReadableCode> codes{
        {Kind::qrCode, QStringLiteral("https://example.org/pay?invoice=4711"), {}},
        {Kind::ean13, QStringLiteral("4006381333931"), {}},
        {Kind::dataMatrix, QStringLiteral("<b>not bold</b> <a href=\"https://example.org\">here</a>"), {}},
    };
    panel.setAnalysis({QStringLiteral("Ticket\nGate 4"), codes});

    EXPECT_EQ(panel.toPlainText(), "Ticket\nGate 4");
    ASSERT_EQ(panel.codeRows().size(), 3u);
    const QStringList kinds{"QR Code · Link", "EAN-13", "Data Matrix"};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const LiveTextPanel::CodeRow& row = panel.codeRows()[i];
        EXPECT_EQ(row.kind->text(), kinds[int(i)]);
        EXPECT_EQ(row.content->text(), codes[i].content);
        // Shown as written: no markup rendered, no link followed.
        EXPECT_EQ(row.content->textFormat(), Qt::PlainText);
        EXPECT_FALSE(row.content->openExternalLinks());
        EXPECT_TRUE(row.copy->isVisible());
    }

    QStringList copied;
    // Each copied signal is collected so every copy click can be matched against the clipboard
    // right after it.
    QObject::connect(&panel, &LiveTextPanel::copied, [&](const QString& text) { copied << text; });
    for (const LiveTextPanel::CodeRow& row : panel.codeRows()) {
        QTest::mouseClick(row.content, Qt::LeftButton);  // a click on the text itself opens nothing
        QTest::mouseClick(row.copy, Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), copied.last());
    }
    // Copies arrive in row order, one per click, each with the exact content of its code.
    EXPECT_EQ(copied, (QStringList{codes[0].content, codes[1].content, codes[2].content}));
    EXPECT_TRUE(opened.isEmpty());
}

// Rows are rebuilt on every setAnalysis: two codes give two rows whose container is visible, and a
// later analysis with no codes leaves no rows and no copy buttons while the text still updates.
TEST_F(LiveTextPanelTest, ANewAnalysisReplacesTheRowsAndWithoutCodesTheListIsHidden) {
    LiveTextPanel panel;
    panel.show();
    // The text here is a null QString, so the panel must cope with codes arriving without any
    // text.
    panel.setAnalysis({QString(), {{Kind::code128, QStringLiteral("A-1"), {}}, {Kind::aztec, QStringLiteral("B-2"), {}}}});
    ASSERT_EQ(panel.codeRows().size(), 2u);
    EXPECT_TRUE(panel.codeRows().front().copy->parentWidget()->isVisible());

    panel.setAnalysis({QStringLiteral("only text"), {}});
    EXPECT_TRUE(panel.codeRows().empty());
    EXPECT_EQ(panel.toPlainText(), "only text");
    EXPECT_EQ(panel.findChildren<QPushButton*>().size(), 0);
}

// One QR code is drawn into a screenshot-like picture, and placed receives the rectangle where it
// was drawn so the reported corners can be checked against it.
TEST_F(LiveTextPanelTest, TheScanToolFindsTheCodesInItsPictureAndConfirmsACopy) {
    std::vector<QRect> placed;
    const QImage picture = testsupport::screenshotWithCodes(
        {testsupport::drawCode(ZXing::BarcodeFormat::QRCode, QStringLiteral("https://example.org/menu"), 3)}, 1.0, 600, &placed);
    ScanViewController controller(recognizer, state, services.get());
    controller.resize(600, 500);
    controller.setScanImage(picture);
    controller.show();
    // Advancing one second passes the tool's setup delay; code reading and text recognition then
    // finish on workers, hence the two waits, the code one given longer.
    scheduler.advance(1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.liveTextPanel()->codeRows().empty(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isRecognized(); }, 5000));

    const MachineReadableCode& code = controller.interaction()->analysis().codes.front();
    EXPECT_EQ(code.kind, Kind::qrCode);
    EXPECT_EQ(code.content, "https://example.org/menu");
    // The centre of the reported corner polygon's bounding box must fall inside the rectangle
    // where the code was drawn.
    EXPECT_TRUE(placed.front().contains(code.corners.boundingRect().center().toPoint()));
    // The text half of the analysis arrived too, beside the code.
    EXPECT_EQ(controller.liveTextPanel()->toPlainText(), "Account number 12345678\nsecret SECRET");
    EXPECT_TRUE(controller.liveTextButton()->isVisible());

    // Opening the panel by its button and then copying goes through the controller: the clipboard
    // gets the code's content, and once pending scheduled work runs the state shows the
    // copied-message popup along with one notification haptic.
    QTest::mouseClick(controller.liveTextButton(), Qt::LeftButton);
    QCoreApplication::processEvents();  // the opened panel lays out its rows
    QPushButton* copy = controller.liveTextPanel()->codeRows().front().copy;
    ASSERT_TRUE(copy->isVisible());
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://example.org/menu");
    scheduler.runPending();
    EXPECT_TRUE(state.showMessagePopup());
    EXPECT_EQ(state.popupMessage().text, ScanViewController::copiedText);
    EXPECT_EQ(hapticCount(platform::HapticEvent::Kind::Notification), 1);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(LiveTextPanelTest, APictureWithoutCodesListsNone) {
    ScanViewController controller(recognizer, state, services.get());
    controller.resize(400, 300);
    controller.setScanImage(testsupport::twoLineImage());
    controller.show();
    scheduler.advance(1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isRecognized(); }, 5000));
    // The code-reading pool is drained after recognition, so any late code result has already
    // arrived before the test checks that none was listed.
    platform::workerPool("code-reading", 1).waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller.interaction()->analysis().codes.empty());
    EXPECT_TRUE(controller.liveTextPanel()->codeRows().empty());
}

}  // namespace
