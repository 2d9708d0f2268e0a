// The whole path a user takes, on real Tesseract: a screenshot picked into the home screen, its words
// recognised, one tapped and redacted, the result saved through the share sheet to a new file.
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "platform/ShareSheet.h"
#include "platform/ZoomableImageView.h"
#include "recognition/DefaultTextRecognizer.h"
#include "shell/AppActionManager.h"
#include "shell/HomeView.h"
#include "support/TestPaths.h"
#include "support/TestServices.h"
#include "support/TextPage.h"
#include "tools/MarkupView.h"
#include "tools/MarkupViewController.h"
#include "tools/ToolCommands.h"

#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;

// A chat-like screenshot: a few lines of text, one of them holding the word to hide ("4711").
testsupport::TextPage drawScreenshot() {
    return testsupport::drawTextPage({"Meeting moved to Friday", "My PIN is 4711 please keep it", "See you at the station"},
                                     {.size = {760, 300}, .pixelSize = 30, .firstBaseline = 70, .pitch = 80,
                                      .left = 36, .background = QColor(250, 250, 250), .ink = QColor(20, 20, 20)});
}

class EndToEnd : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        state.setDetectLanguages({DetectLanguage::enUS});
    }
    void TearDown() override {
        platform::ShareSheet::chooseSavePath = nullptr;
        TestPaths::TearDown();
    }

    // Runs the app's timers (set-up delay, spinner) and events until `done` holds.
    template <typename Done>
    bool runUntil(Done done, int timeoutMs = 30000) {
        return QTest::qWaitFor(
            [&] {
                services.scheduler.advance(0.25);
                return done();
            },
            timeoutMs);
    }

    // Saves the edited picture as a user does: the share sheet's Save, to `path`. True once it is
    // written (on a worker).
    bool saveThroughShareSheet(HomeView& home, const QString& path) {
        platform::ShareSheet::chooseSavePath = [path](QWidget*, const QString&) { return path; };
        services.notifications.post(ToolNotification::save);
        platform::ShareSheet* shareSheet = nullptr;
        if (!runUntil([&] { return (shareSheet = home.findChild<platform::ShareSheet*>()) != nullptr; })) return false;
        QTest::mouseClick(shareSheet->saveButton(), Qt::LeftButton);
        return runUntil([&] { return QFileInfo::exists(path); });
    }

    // The test's services with the real share sheet in place of the recorded one.
    testsupport::TestServices services{*defaults, testsupport::TestServices::Reach::library};
    SheetShareService sheet{services.notifications};
    AppServices withSheet{services.scheduler, services.preferences, services.notifications, sheet};
    StateManager state;
    QTemporaryDir out;
};

TEST_F(EndToEnd, APickedScreenshotIsRecognisedRedactedByATapAndSavedToANewFile) {
    const testsupport::TextPage shot = drawScreenshot();
    const QRect target = shot.box("4711");
    const QString picked = out.filePath("screenshot.png");
    ASSERT_TRUE(shot.image.save(picked));

    HomeView home(state, platform::defaultTextRecognizer(), withSheet);
    home.resize(900, 760);
    home.show();
    home.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&home));

    home.intake().takePickedFile(picked);  // decoded on a worker; the editor opens when it lands
    ASSERT_TRUE(runUntil([&] { return qobject_cast<MarkupView*>(home.editorHost()) != nullptr; }));
    MarkupViewController* controller = qobject_cast<MarkupView*>(home.editorHost())->controller();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(runUntil([&] { return controller->isRecognized() && controller->isIdle(); }));

    const auto& boxes = controller->detectedRects();
    const auto found = std::find_if(boxes.begin(), boxes.end(), [](const DetectedRect& box) { return box.word == "4711"; });
    ASSERT_NE(found, boxes.end()) << "the word to hide was not recognised";
    const QRectF box = found->rect;
    EXPECT_GT(box.intersected(QRectF(target)).width() * box.intersected(QRectF(target)).height(),
              0.5 * target.width() * target.height());

    // A click on the word where the view shows it.
    platform::ZoomableImageView* view = controller->imageView();
    const QSizeF viewSize = view->imageViewSize();
    const QPointF centre(box.center().x() * viewSize.width() / shot.image.width(),
                         box.center().y() * viewSize.height() / shot.image.height());
    QTest::mouseClick(view->imageViewWidget(), Qt::LeftButton, {}, centre.toPoint());
    ASSERT_TRUE(runUntil([&] { return controller->isIdle() && state.imagesCount() >= 2; }));

    const QString saved = out.filePath("redacted.png");
    ASSERT_TRUE(saveThroughShareSheet(home, saved));

    const QImage result(saved);
    ASSERT_FALSE(result.isNull());
    ASSERT_EQ(result.size(), shot.image.size());
    const QColor redact = state.redactColor();
    const QRect inside = box.toAlignedRect().adjusted(2, 2, -2, -2);
    int off = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = result.pixelColor(x, y);
            off += std::abs(c.red() - redact.red()) > 2 || std::abs(c.green() - redact.green()) > 2 ||
                   std::abs(c.blue() - redact.blue()) > 2;
        }
    EXPECT_EQ(off, 0) << "pixels inside the tapped word's box that are not the redact colour";
    // The rest of the picture is the screenshot as it was: the first line still has its ink.
    const QRect firstLine(36, 40, 300, 40);
    int ink = 0;
    for (int y = firstLine.top(); y <= firstLine.bottom(); ++y)
        for (int x = firstLine.left(); x <= firstLine.right(); ++x) ink += qGray(result.pixel(x, y)) < 100;
    EXPECT_GT(ink, 200);
    EXPECT_LT(ink, firstLine.width() * firstLine.height() / 2);
}

// A terminal with its window's frame line: a search for a password inside a connection string marks
// the whole token, first letter to last, in one step, and the saved file shows none of it; the frame
// and the line below stay as they were.
TEST_F(EndToEnd, ASearchForAKeysValueOnATerminalHidesItsWholeToken) {
    const QStringList lines{"$ cat deploy/.env", "DATABASE_URL=postgres://svc_pay:Kq8vT2mW9x@db-stg.internal:5432/pay",
                            "STRIPE_KEY=sk_test_51HxQmL2vKp7RtYb3Nc"};
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(15);
    const QFontMetrics metrics(font);
    const QColor paper(30, 31, 34), frame(90, 93, 99);
    QImage shot(metrics.horizontalAdvance(lines[1]) + 40, 120, QImage::Format_RGB32);
    shot.fill(paper);
    {
        QPainter p(&shot);
        p.setPen(frame);
        p.drawRect(0, 0, shot.width() - 1, shot.height() - 1);
        p.setFont(font);
        p.setPen(QColor(212, 212, 212));
        for (int i = 0; i < int(lines.size()); ++i) p.drawText(3, 24 + 22 * i, lines[i]);
    }
    // The token's ink: every pixel of its row that is not the paper, the frame left out.
    auto inkOf = [&](const QImage& image, int row) {
        std::vector<QPoint> ink;
        for (int y = 24 + 22 * row - 16; y <= 24 + 22 * row + 5; ++y)
            for (int x = 1; x < image.width() - 1; ++x)
                if (std::abs(qGray(image.pixel(x, y)) - qGray(paper.rgb())) > 40) ink.emplace_back(x, y);
        return ink;
    };
    const std::vector<QPoint> token = inkOf(shot, 1), below = inkOf(shot, 2);
    ASSERT_FALSE(token.empty());
    const QString picked = out.filePath("terminal.png");
    ASSERT_TRUE(shot.save(picked));

    HomeView home(state, platform::defaultTextRecognizer(), withSheet);
    home.resize(1000, 600);
    home.show();
    home.intake().takePickedFile(picked);
    ASSERT_TRUE(runUntil([&] { return qobject_cast<MarkupView*>(home.editorHost()) != nullptr; }));
    MarkupViewController* controller = qobject_cast<MarkupView*>(home.editorHost())->controller();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(runUntil([&] { return controller->isRecognized() && controller->isIdle(); }));

    QStringList words;
    for (const DetectedRect& box : controller->detectedRects()) words.append(box.word);
    services.notifications.post(ToolNotification::markupByText, {{ToolNotification::searchTextKey, QStringLiteral("Kq8vT2mW9x")}});
    ASSERT_TRUE(runUntil([&] { return controller->isIdle() && state.imagesCount() >= 2; }))
        << "no mark; the words read: " << words.join(QLatin1Char('|')).toStdString();

    const QString saved = out.filePath("hidden.png");
    ASSERT_TRUE(saveThroughShareSheet(home, saved));
    const QImage result(saved);
    ASSERT_EQ(result.size(), shot.size());

    const QColor redact = state.redactColor();
    int shown = 0;
    for (const QPoint& at : token) {
        const QColor c = result.pixelColor(at);
        shown += std::abs(c.red() - redact.red()) > 2 || std::abs(c.green() - redact.green()) > 2 ||
                 std::abs(c.blue() - redact.blue()) > 2;
    }
    EXPECT_EQ(shown, 0) << "of the token's " << token.size() << " ink pixels, still shown";
    int frameKept = 0;
    for (int y = 0; y < shot.height(); ++y) frameKept += result.pixel(0, y) == shot.pixel(0, y);
    EXPECT_EQ(frameKept, shot.height()) << "the frame line was marked";
    int belowKept = 0;
    for (const QPoint& at : below) belowKept += result.pixel(at) == shot.pixel(at);
    EXPECT_GT(belowKept, int(below.size()) * 9 / 10) << "the next line was marked too";
}

}  // namespace
