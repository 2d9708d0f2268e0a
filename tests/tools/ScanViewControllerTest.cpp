/*
 * Tests the scan tool's controller on a shared fixture that supplies a fake recogniser, state,
 * services, a scheduler advanced by hand, a notification centre and a share sheet. The make()
 * helper builds and shows a controller over a two-line image with its delayed set-up still
 * pending. The ready() helper advances the scheduler one second so the set-up runs, then polls the
 * event loop until recognition, which runs off the test thread, reports done. The tap() helper
 * fixes the interaction's tap types before clicking, so one click can stand for each kind of tap.
 * The checks cover the spinner, popups, undo history, timing, pointer shapes, taps, re-cutting,
 * sharing, the live-text panel and teardown.
 */
#include "editor/UndoHistory.h"
#include "tools/LiveTextPanel.h"
#include "tools/ScanViewController.h"
#include "tools/ToolCommands.h"
#include "support/UndoSteps.h"
#include "support/ControllerFixture.h"
#include "components/ActivityIndicator.h"
#include "components/Color.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace lumaveil;
using platform::ImageAnalysisInteraction;
using Kind = platform::HapticEvent::Kind;

// Builds on ControllerFixture, whose recognizer, state, services, scheduler, center and share
// members the tests below read directly.
class ScanViewControllerTest : public testsupport::ControllerFixture {
protected:
    // Made, given the image and shown; the set-up has not run yet.
    std::unique_ptr<ScanViewController> make() {
        // The 400-wide view is what later yields a 400 x 200 image view for the two-line image.
        auto controller = std::make_unique<ScanViewController>(recognizer, state, services.get());
        controller->resize(400, 300);
        controller->setScanImage(testsupport::twoLineImage());
        controller->show();
        return controller;
    }
    // Through the set-up and recognition.
    std::unique_ptr<ScanViewController> ready() {
        auto controller = make();
        // One second of scheduled time is when the set-up fires, as the timing test pins down
        // exactly.
        scheduler.advance(1.0);
        EXPECT_TRUE(controller->isSetUp());
        // Recognition finishes asynchronously and not on the scheduler, so the test spins the real
        // event loop for up to 5000 ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return controller->isRecognized(); }, 5000));
        return controller;
    }
    void tap(ScanViewController& c, QPointF p, ImageAnalysisInteraction::InteractionTypes types) {
        // Forcing the types lets a plain left click be handled as an automatic, text-selection or
        // data-detector tap.
        c.interaction()->setTapInteractionTypesForTesting(types);
        QTest::mouseClick(c.imageView()->imageViewWidget(), Qt::LeftButton, {}, p.toPoint());
    }
};

TEST_F(ScanViewControllerTest, TheSpinnerIsSystemYellowOnADarkDisc) {
    auto controller = make();
    scheduler.advance(1.0);
    // The loading view exists only after the set-up and must be an ActivityIndicator for its
    // colour to be read.
    auto* spinner = qobject_cast<quaystone::ActivityIndicator*>(controller->loadingView());
    ASSERT_NE(spinner, nullptr);
    const QColor yellow = quaystone::Color::systemYellow().toQColor();
    EXPECT_EQ(spinner->color(), yellow);
    // Drawn over black and over white, the brightest spoke is yellow and the ring around it dark.
    for (QColor under : {QColor(Qt::black), QColor(Qt::white)}) {
        QImage canvas(spinner->size(), QImage::Format_ARGB32);
        canvas.fill(under);
        spinner->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
        // Sampled at the horizontal centre, 15% down from the top, where the brightest spoke is
        // drawn; the bounds accept yellows, not white or grey.
        const QColor spoke = canvas.pixelColor(canvas.width() / 2, int(canvas.height() * 0.15));
        EXPECT_GT(spoke.red(), 180) << under.name().toStdString();
        EXPECT_GT(spoke.green(), 140);
        EXPECT_LT(spoke.blue(), 90);
        // The centre pixel must stay below 0.5 lightness even over white, so the disc behind the
        // spokes is opaque and dark.
        const QColor disc = canvas.pixelColor(canvas.width() / 2, canvas.height() / 2);
        EXPECT_LT(disc.lightnessF(), 0.5) << under.name().toStdString();
    }
    // The recognition started by the set-up ends before its recogniser goes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->isRecognized(); }, 5000));
}

TEST_F(ScanViewControllerTest, APictureWithoutTextSaysSoInThePopupAndOneWithTextDoesNot) {
    for (bool withText : {true, false}) {
        // The state outlives each pass, so the flag is lowered first or the second pass would see
        // the first one's popup.
        state.setShowMessagePopup(false);
        testsupport::FakeTextRecognizer empty;
        auto controller =
            std::make_unique<ScanViewController>(withText ? recognizer : empty, state, services.get());
        controller->resize(400, 300);
        controller->setScanImage(testsupport::twoLineImage());
        controller->show();
        scheduler.advance(1.0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->isRecognized(); }, 5000));
        // The popup is raised only when nothing was found.
        EXPECT_EQ(state.showMessagePopup(), !withText);
        if (!withText) {
            EXPECT_EQ(state.popupMessage().text, QStringLiteral("No text found in this picture"));
        }
    }
}

TEST_F(ScanViewControllerTest, NewImageResetsTheHistoryAndCountsOneAtOnce) {
    // Two stored entries and a held count of 5 make any failure to reset the history visible.
    lumaveil::ImageSaver().saveUndoImage(QImage(8, 8, QImage::Format_RGB32));
    lumaveil::ImageSaver().saveUndoImage(QImage(8, 8, QImage::Format_RGB32));
    testsupport::holdUndoSteps(state, 5);
    auto controller = make();
    // Right after make(), with no scheduled work run, the history already holds just the new
    // image.
    EXPECT_EQ(lumaveil::ImageSaver().listUndoImages().size(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
    // Running the pending tasks must not add a second entry.
    scheduler.runPending();
    EXPECT_EQ(state.imagesCount(), 1);
    // The single entry is a 400 x 200 image, so neither 8 x 8 seed survived.
    EXPECT_EQ(lumaveil::ImageSaver().loadUndoImage(lumaveil::ImageSaver().listUndoImages().first()).size(), QSize(400, 200));
}

TEST_F(ScanViewControllerTest, SetUpRunsOneSecondAfterLoadingAndTheSpinnerGoesAfterAnother1_5) {
    auto controller = make();
    center.post(ToolNotification::save);  // lost: nothing registered yet
    // At 0.99 s the set-up has not run and no save handler is registered, so the lost post shared
    // nothing.
    scheduler.advance(0.99);
    EXPECT_FALSE(controller->isSetUp());
    EXPECT_EQ(share.images.size(), 0);
    // Exactly 1.0 s in total triggers the set-up.
    scheduler.advance(0.01);
    EXPECT_TRUE(controller->isSetUp());
    ASSERT_NE(controller->loadingView(), nullptr);
    // The spinner is still there at 2.49 s and goes at 2.5 s, 1.5 s after the set-up.
    scheduler.advance(1.49);
    EXPECT_NE(controller->loadingView(), nullptr);
    scheduler.advance(0.01);
    EXPECT_EQ(controller->loadingView(), nullptr);
    // Now that the set-up registered the handlers, one post shares one image.
    center.post(ToolNotification::save);
    EXPECT_EQ(share.images.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->isRecognized(); }, 5000));
    // Recognition is asked for English only and runs on another thread than the test's.
    EXPECT_EQ(recognizer.lastCodes(), QStringList{"en-US"});
    EXPECT_NE(recognizer.lastThread(), QThread::currentThread());
}

// Over a recognised word the pointer shows it can be clicked; elsewhere it is the arrow.
TEST_F(ScanViewControllerTest, ThePointerIsAHandOverAWordOnly) {
    auto controller = ready();
    ASSERT_EQ(controller->imageView()->imageViewSize(), QSizeF(400, 200));  // image coordinates
    // (80, 50) and (200, 130) lie on words; (380, 185) is empty space at the bottom right.
    EXPECT_EQ(pointerOver(controller->imageView(), QPointF(80, 50)), Qt::PointingHandCursor);
    EXPECT_EQ(pointerOver(controller->imageView(), QPointF(380, 185)), Qt::ArrowCursor);
    EXPECT_EQ(pointerOver(controller->imageView(), QPointF(200, 130)), Qt::PointingHandCursor);
    EXPECT_FALSE(controller->selectedRect().has_value()) << "a pointer passing by selects nothing";
}

TEST_F(ScanViewControllerTest, ImageViewIsSizedFromTheEditorHeight) {
    // The 2:1 image is capped by a height of 120, so its width becomes 240 rather than filling the
    // 400-wide view.
    state.setImageHeight(120);
    auto controller = ready();
    EXPECT_EQ(controller->imageView()->imageViewSize(), QSizeF(240, 120));
}

struct TapCase {
    const char* name;
    DetectStrategy strategy;
    ImageAnalysisInteraction::InteractionTypes types;
    QPointF point;
    const char* scanText;  // "" = no hit
    // Whether the tap must also fill the clipboard, play a success notification haptic and raise
    // the success popup.
    bool copies;
};

class ScanTap : public ScanViewControllerTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ScanTap, SelectsPublishesAndCopies) {
    const TapCase c = GetParam();
    state.setDetectStrategy(c.strategy);
    auto controller = ready();
    // A sentinel value shows whether a tap published anything.
    state.setScanText("before");
    tap(*controller, c.point, c.types);
    // Runs any follow-up work the tap scheduled before anything is checked.
    scheduler.runPending();

    // An empty expected text marks a miss.
    const bool hit = *c.scanText != '\0';
    EXPECT_EQ(state.scanText(), hit ? QString(c.scanText) : QString("before"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copies ? QString(c.scanText) : QString());
    // Each hit plays one impact, even a data-detector tap that does not copy.
    EXPECT_EQ(hapticCount(Kind::Impact), hit ? 1 : 0);
    EXPECT_EQ(hapticCount(Kind::Notification), c.copies ? 1 : 0);
    EXPECT_EQ(state.showMessagePopup(), c.copies);
    if (c.copies) {
        EXPECT_EQ(state.popupMessage().kind, PopupMessage::Kind::success);
        EXPECT_EQ(state.popupMessage().text, "Text copied to clipboard!");
        const auto events = platform::HapticsSink::shared().events();
        EXPECT_EQ(events.first().impact, platform::ImpactStyle::Soft);  // soft first, then success
        EXPECT_EQ(events.last().kind, Kind::Notification);
    }
}

using T = ImageAnalysisInteraction::InteractionType;
// Data detectors at (200, 130) publish the upper-case word without copying; per-line at (300, 50)
// yields the whole first line; (390, 190) hits nothing. Each row's name field becomes its test
// name.
INSTANTIATE_TEST_SUITE_P(
    Table, ScanTap,
    ::testing::Values(TapCase{"AutomaticCopiesTheWord", DetectStrategy::perWord, T::automatic, {180, 50}, "number", true},
                      TapCase{"TextSelectionCopies", DetectStrategy::perWord, T::textSelection, {60, 130}, "secret", true},
                      TapCase{"DataDetectorOnlyPublishes", DetectStrategy::perWord, T::dataDetectors, {200, 130}, "SECRET", false},
                      TapCase{"PerLineCopiesTheLine", DetectStrategy::perLine, T::automatic, {300, 50},
                              "Account number 12345678", true},
                      TapCase{"MissCopiesNothing", DetectStrategy::perWord, T::automatic, {390, 190}, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanViewControllerTest, StrategyChangeRecutsTheSameObservationsAndKeepsTheHistory) {
    auto controller = ready();
    // Per word, the two lines cut into five rectangles at point size 20.
    EXPECT_EQ(controller->detectedRects().size(), 5u);
    EXPECT_EQ(controller->pointSize(), 20);
    // A data-detector tap selects without copying, so the selection can be seen to clear later.
    tap(*controller, {180, 50}, T::dataDetectors);
    ASSERT_TRUE(controller->selectedRect());

    state.setShowBoundingBox(true);  // left over from the markup tool: must not cost this history an entry
    state.setDetectStrategy(DetectStrategy::perLine);
    // The recut reuses the stored observations: the recogniser is still at one call, the lines
    // give two rectangles at size 40, and the selection is dropped.
    center.post(ToolNotification::toggleDetectingType);
    EXPECT_EQ(recognizer.calls(), 1);
    EXPECT_EQ(controller->detectedRects().size(), 2u);
    EXPECT_EQ(controller->pointSize(), 40);
    EXPECT_FALSE(controller->selectedRect());
    // The recut adds nothing to the history.
    EXPECT_EQ(lumaveil::ImageSaver().listUndoImages().size(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
}

TEST_F(ScanViewControllerTest, UndoEraseAndSearchDoNotReachTheScanTool) {
    auto controller = ready();
    center.post(ToolNotification::undo);
    center.post(ToolNotification::erase);
    center.post(ToolNotification::markupByText, {{ToolNotification::searchTextKey, "secret"}});
    EXPECT_EQ(lumaveil::ImageSaver().listUndoImages().size(), 1);
    // Two observers match the scan tool's Save and ToggleDetectingType column, so the three posts
    // found no handler.
    EXPECT_EQ(center.observerCount(controller.get()), 2);
}

TEST_F(ScanViewControllerTest, ANewImageDropsTheOldWords) {
    auto controller = ready();
    // Setting a blank image clears the word rectangles synchronously, so a tap on a former word
    // copies and selects nothing.
    controller->setScanImage(QImage(400, 200, QImage::Format_RGB32));
    EXPECT_TRUE(controller->detectedRects().empty());
    tap(*controller, {180, 50}, T::automatic);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_FALSE(controller->selectedRect());
}

TEST_F(ScanViewControllerTest, ATapBeforeTheViewHasASizeDoesNothing) {
    // The controller is never resized or shown, and the tap goes straight to the interaction with
    // no widget click.
    ScanViewController controller(recognizer, state, services.get());
    controller.setScanImage(testsupport::twoLineImage());
    controller.interaction()->tap(QPointF(10, 10));
    EXPECT_FALSE(controller.selectedPoint());
    EXPECT_TRUE(state.scanText().isEmpty());
}

TEST_F(ScanViewControllerTest, SaveSharesTheShownImageAndCounts) {
    auto controller = ready();
    center.post(ToolNotification::save);
    center.post(ToolNotification::save);
    ASSERT_EQ(share.images.size(), 2);
    EXPECT_EQ(share.images.first().size(), QSize(400, 200));
    // Each save shares once and bumps the imageGenerated preference, giving 2 after two saves.
    EXPECT_EQ(defaults->integer("imageGenerated"), 2);
}

TEST_F(ScanViewControllerTest, LiveTextPanelOffersTheRecognisedText) {
    auto controller = ready();
    EXPECT_FALSE(controller->interaction()->isSupplementaryInterfaceHidden());
    EXPECT_TRUE(controller->liveTextButton()->isVisible());
    EXPECT_FALSE(controller->liveTextPanel()->isVisible());
    QTest::mouseClick(controller->liveTextButton(), Qt::LeftButton);
    EXPECT_TRUE(controller->liveTextPanel()->isVisible());
    // The panel joins the recognised lines with a newline and is read-only.
    EXPECT_EQ(controller->liveTextPanel()->toPlainText(), "Account number 12345678\nsecret SECRET");
    EXPECT_TRUE(controller->liveTextPanel()->transcriptView()->isReadOnly());
}

TEST_F(ScanViewControllerTest, DestroyedWhileRecognisingIsNoCrash) {
    auto controller = make();
    scheduler.advance(1.0);
    controller.reset();  // the result comes back to nobody
    // Gives the background recognition time to return, then runs any remaining scheduled tasks,
    // such as the spinner's removal, with no controller left.
    QTest::qWait(200);
    scheduler.advance(5);
    SUCCEED();
}

}  // namespace
