/*
 * Checks the two tool hosts, MarkupView and ScanView, as each wraps a controller around a photo:
 * what the controller receives, how undo history files and the images count change, and how text
 * search and the Ctrl+B shortcut reach the hosted tool. Each test builds a host on the fixture's
 * shared state, services and fake recogniser. settle() shows the host and moves the fake scheduler
 * past the setup delay, then waits on the worker. Waits go by the controller's isRecognized or
 * isIdle flags rather than by time, because recognition and drawing markups finish on worker
 * threads.
 */
#include "BarsFixture.h"

#include "support/UndoSteps.h"
#include "support/ControllerFixture.h"
#include "support/FakeTextRecognizer.h"

#include "tools/AnnotationTopOptionsView.h"
#include "tools/IconButton.h"
#include "tools/MarkupView.h"
#include "tools/SearchTextPrompt.h"
#include "tools/ScanView.h"

#include "tools/MarkupViewController.h"
#include "tools/ScanViewController.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace lumaveil;
using namespace tooltest;

namespace {

// Extends the bar fixture with a 200-pixel image height, a single US English detection language
// and an opened photo, so every host starts from the same two-line picture.
class HostViewsTest : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        state.setImageHeight(200);
        state.setDetectLanguages({DetectLanguage::enUS});
        // The photo is opened in the document before any host is built, so each host in these
        // tests meets a document that already holds it.
        state.document().open(photo);
    }
    // Shows the host and lets the tool set up and recognise.
    template <class Host>
    void settle(Host& host) {
        host.resize(400, 200);
        host.show();
        // Advancing the fake scheduler by exactly the setup delay fires the tool's delayed setup
        // with no real waiting; recognition only starts after that.
        scheduler.advance(ToolController::setupDelaySeconds);
        // Recognition runs on a worker; wait for its result to arrive, not for a time.
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.controller()->isRecognized(); }, 5000));
    }

    QImage photo = testsupport::twoLineImage();
    // The fake recogniser is built from the observations that describe the two-line picture, so
    // words found by search land on that picture's text.
    testsupport::FakeTextRecognizer recognizer{testsupport::twoLineObservations()};
};

// The host is built but never shown. The controller is its child and holds the photo as both shown
// and original image, and running pending scheduled work writes no history file and leaves the
// images count at zero.
TEST_F(HostViewsTest, TheMarkupHostGivesItsControllerThePhotoOnceAndLeavesTheHistoryAlone) {
    MarkupView host(photo, recognizer, state, services.get());
    ASSERT_NE(host.controller(), nullptr);
    EXPECT_EQ(host.controller()->parentWidget(), &host);
    EXPECT_EQ(host.controller()->shownImage(), photo);
    EXPECT_EQ(host.controller()->originalImage(), photo);
    scheduler.runPending();
    EXPECT_EQ(files(), 0);
    EXPECT_EQ(state.imagesCount(), 0);

    // The update step keeps the new value but does not touch the controller.
    MarkupViewController* controller = host.controller();
    const QImage other = solid(50, 50, red);
    host.setImage(other);
    EXPECT_EQ(host.image(), other);
    EXPECT_EQ(host.controller(), controller);
    EXPECT_EQ(controller->originalImage(), photo);
    EXPECT_EQ(controller->shownImage(), photo);
}

// The first host lives in its own block so it is destroyed before the second is built. Its
// redaction must not carry over: the second host starts from the unmarked photo with no detected
// rectangles.
TEST_F(HostViewsTest, ANewMarkupHostStartsFromThePickedPhotoWithoutTheEarlierMarks) {
    QImage marked;
    {
        MarkupView first(photo, recognizer, state, services.get());
        settle(first);
        // Posting markupByText on the notification centre is the same route the search prompt's
        // Apply takes; the search key holds the word to find.
        center.post(ToolNotification::markupByText,
                    {{ToolNotification::searchTextKey, QStringLiteral("secret")}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.controller()->isIdle(); }, 5000));  // markups draw on a worker
        marked = first.controller()->shownImage();
        ASSERT_NE(marked, photo);  // both "secret" words are redacted
    }
    MarkupView second(state.selectedImage(), recognizer, state, services.get());
    EXPECT_EQ(second.controller()->shownImage(), photo);
    EXPECT_TRUE(second.controller()->detectedRects().empty());
}

// Drives the search from the top bar rather than by posting directly: upper-case SECRET is typed
// and applied, and it must still redact both the lower-case and upper-case words.
TEST_F(HostViewsTest, TheSearchPromptMarksEveryMatchingWordInTheHostedTool) {
    MarkupView host(photo, recognizer, state, services.get());
    settle(host);
    auto* bar = show(new AnnotationTopOptionsView(state, center), 400);
    tap(bar->searchButton());
    QTest::keyClicks(bar->searchPrompt()->textField(), QStringLiteral("SECRET"));
    bar->searchPrompt()->applyButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.controller()->isIdle(); }, 5000));

    const QImage shown = host.controller()->shownImage();
    // Both "secret" words take the redact colour (any case matches); "Account" keeps its grey.
    EXPECT_EQ(shown.pixelColor(80, 130), state.redactColor());
    EXPECT_EQ(shown.pixelColor(200, 130), state.redactColor());
    EXPECT_EQ(shown.pixelColor(80, 50), QColor(60, 60, 60));
}

// Two undo images are saved and five undo steps are held before the scan host is built; afterwards
// exactly one history file remains, and once pending work runs the images count reads one.
TEST_F(HostViewsTest, TheScanHostLeavesOneHistoryImageAndACountOfOne) {
    for (QColor c : {red, green}) lumaveil::ImageSaver().saveUndoImage(solid(10, 10, c));
    testsupport::holdUndoSteps(state, 5);
    ScanView host(photo, recognizer, state, services.get());
    EXPECT_EQ(host.controller()->shownImage(), photo);
    EXPECT_EQ(files(), 1);
    scheduler.runPending();
    EXPECT_EQ(state.imagesCount(), 1);

    // A new image set on the scan host changes neither the controller's original nor the number of
    // history files.
    host.setImage(solid(30, 30, blue));
    EXPECT_EQ(host.controller()->originalImage(), photo);
    EXPECT_EQ(files(), 1);
}

// The host is destroyed inside its own block before the scheduler runs, so the count update must
// still complete once the host is gone.
TEST_F(HostViewsTest, TheScanCountFollowsTheHistoryEvenWhenTheHostIsGoneFirst) {
    testsupport::holdUndoSteps(state, 5);
    { ScanView host(photo, recognizer, state, services.get()); }
    scheduler.runPending();
    EXPECT_EQ(state.imagesCount(), 1);
}

// Ctrl+B only reaches the host while its window is active. The first press posts
// toggleShowingBoundingBox, turns the state flag on and changes only what the image view displays;
// the second press turns it off and the view returns exactly to the plain picture.
TEST_F(HostViewsTest, CtrlBShowsAndHidesTheRecognisedBoxesOfTheMarkupTool) {
    MarkupView host(photo, recognizer, state, services.get());
    settle(host);
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    const QImage plain = host.controller()->imageView()->image();
    QTest::keyClick(&host, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(posts.names().contains(ToolNotification::toggleShowingBoundingBox));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.controller()->isIdle(); }, 5000));
    EXPECT_TRUE(state.showBoundingBox());
    const QImage boxed = host.controller()->imageView()->image();
    EXPECT_NE(boxed, plain) << "the boxes are drawn over the view";
    EXPECT_EQ(host.controller()->shownImage(), plain) << "never into the picture";

    QTest::keyClick(&host, Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.controller()->isIdle(); }, 5000));
    EXPECT_FALSE(state.showBoundingBox());
    EXPECT_NE(host.controller()->imageView()->image(), boxed) << "back to the picture without boxes";
    EXPECT_EQ(host.controller()->imageView()->image(), plain);
}

}  // namespace
