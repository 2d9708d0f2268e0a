/*
 * Checks MarkupViewController against the fixture's recognizer, state, services, fake scheduler
 * and notification center. `make` builds a controller that renders on the calling thread, gives it
 * the two-line test image and shows it; `ready` also advances the scheduler so recognition runs,
 * then waits for it. Tests act through clicks, `handleMarkupTap` and posted tool notifications
 * (search, undo, erase, save, toggles). They then read the undo history through ImageSaver's list,
 * the state's image count and single pixels at known word boxes. Most tests render synchronously
 * so each step shows on the next line; the last ones switch background rendering on to check
 * ordering and dropped work.
 */
#include "editor/UndoHistory.h"
#include "tools/MarkupViewController.h"
#include "editor/TextSearch.h"
#include "tools/ToolCommands.h"
#include "support/ControllerFixture.h"
#include "support/UndoSteps.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace lumaveil;
using Kind = platform::HapticEvent::Kind;

// Box of the second detected word, the one a search for "number" marks; with x from 140 to 219 and
// y from 40 to 59, its centre is (179, 49).
const QRect numberBox(140, 40, 80, 20);
// Boxes of the two words a case-insensitive search for "secret" marks; `upperSecretBox` lies to
// the right of `secretBox` on the same line.
const QRect secretBox(40, 120, 80, 20);
const QRect upperSecretBox(160, 120, 80, 20);
// Colour found at a word's centre while it is unmarked, so any other colour there means the word
// was changed.
const QColor wordGrey(60, 60, 60);

class MarkupViewControllerTest : public testsupport::ControllerFixture {
protected:
    // Returns before recognition: it only starts once the scheduler advances, so the pointer and
    // taps still see no words.
    std::unique_ptr<MarkupViewController> make() {
        auto controller = std::make_unique<MarkupViewController>(recognizer, state, services.get());
        controller->setRendersInBackground(false);  // every step completes before the next line
        controller->resize(400, 300);
        controller->setMarkupImage(testsupport::twoLineImage());
        controller->show();
        return controller;
    }
    // Fake scheduler time starts recognition and real time lets it finish, up to 5 s; EXPECT
    // rather than ASSERT because gtest's ASSERT needs a void function.
    std::unique_ptr<MarkupViewController> ready() {
        auto controller = make();
        scheduler.advance(1.0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return controller->isRecognized(); }, 5000));
        return controller;
    }
    // Samples one pixel, the box's centre, which is enough because a mark covers the whole box.
    static QColor centreOf(const QImage& image, const QRect& box) { return image.pixelColor(box.center()); }
    void post(const QString& name, const QVariantMap& info = {}) { center.post(name, info); }
    // The search marks one match per turn of the event loop; run them all.
    void search(const QVariant& text) {
        post(ToolNotification::markupByText, {{ToolNotification::searchTextKey, text}});
        // Runs the queued per-turn marking steps so every match is drawn before the test reads the
        // image.
        scheduler.runPending();
    }
    // A temporary ImageSaver reads the stored undo images, so the count reflects what was saved,
    // not what the controller holds.
    int historySize() { return int(lumaveil::ImageSaver().listUndoImages().size()); }
};

// Over a recognised word the pointer shows it can be clicked; elsewhere, and before the words are
// known, it is the arrow. Passing over a word marks nothing.
TEST_F(MarkupViewControllerTest, ThePointerIsAHandOverAWordOnly) {
    auto controller = make();
    // Before recognition (80, 50), inside the first word, still gives the arrow.
    EXPECT_EQ(pointerOver(controller->imageView(), QPointF(80, 50)), Qt::ArrowCursor);
    scheduler.advance(1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->isRecognized(); }, 5000));
    // The view is 400 by 300 but the image 400 by 200 at the same scale, so these points are image
    // coordinates.
    ASSERT_EQ(controller->imageView()->imageViewSize(), QSizeF(400, 200));  // image coordinates
    EXPECT_EQ(pointerOver(controller->imageView(), QPointF(80, 50)), Qt::PointingHandCursor);
    EXPECT_EQ(pointerOver(controller->imageView(), QPointF(380, 185)), Qt::ArrowCursor);
    // (200, 130) falls inside `upperSecretBox`, which spans x 160 to 239 and y 120 to 139.
    EXPECT_EQ(pointerOver(controller->imageView(), QPointF(200, 130)), Qt::PointingHandCursor);
    EXPECT_EQ(historySize(), 1) << "nothing was marked";
}

TEST_F(MarkupViewControllerTest, RecognitionPutsTheImageInTheHistoryAndCutsTheWords) {
    auto controller = make();
    // Posted before recognition, so there is nothing to search and it is not kept for later: the
    // history stays empty.
    post(ToolNotification::markupByText, {{ToolNotification::searchTextKey, "secret"}});  // before the set-up: lost
    EXPECT_EQ(historySize(), 0);
    auto& c = *controller;
    scheduler.advance(1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.isRecognized(); }, 5000));
    // Recognition stores the given image as the first history entry.
    EXPECT_EQ(historySize(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
    // Per word the two-line image yields five boxes with point size 20.
    EXPECT_EQ(c.detectedRects().size(), 5u);
    EXPECT_EQ(c.pointSize(), 20);
    EXPECT_EQ(c.detectedRects()[1].rect, QRectF(numberBox));
    EXPECT_TRUE(c.interaction()->isSupplementaryInterfaceHidden());
}

TEST_F(MarkupViewControllerTest, TapRedactsTheWordOnceAndWarnsAfterwards) {
    auto controller = ready();
    // A real click on the view widget, unlike the direct `handleMarkupTap` calls elsewhere, so the
    // view's hit testing is exercised too.
    QTest::mouseClick(controller->imageView()->imageViewWidget(), Qt::LeftButton, {}, numberBox.center());
    EXPECT_EQ(centreOf(controller->shownImage(), numberBox), QColor(Qt::black));
    EXPECT_EQ(centreOf(controller->shownImage(), secretBox), wordGrey);
    EXPECT_EQ(historySize(), 2);
    EXPECT_EQ(state.imagesCount(), 2);
    // Equal cache keys mean the state holds the very image data on screen, not a copy.
    EXPECT_EQ(state.currentImage().cacheKey(), controller->shownImage().cacheKey()) << "the image on screen";
    EXPECT_EQ(hapticCount(Kind::Impact), 1);

    // A second click on the same word is refused with a warning, adds no entry, and still plays
    // its haptic.
    QTest::mouseClick(controller->imageView()->imageViewWidget(), Qt::LeftButton, {}, numberBox.center());
    EXPECT_EQ(historySize(), 2);
    EXPECT_TRUE(state.showMessagePopup());
    EXPECT_EQ(state.popupMessage().kind, PopupMessage::Kind::warning);
    EXPECT_EQ(state.popupMessage().text, "You already edited this text!");
    EXPECT_EQ(hapticCount(Kind::Impact), 2);  // the tap still answers
}

TEST_F(MarkupViewControllerTest, TapsThatDoNothing) {
    auto controller = ready();
    // (390, 190) hits no word, so nothing is selected.
    controller->handleMarkupTap(QPointF(390, 190));  // between words
    EXPECT_FALSE(controller->selectedRect());
    // With the draw category active, a tap on a word does nothing; neither tap played a haptic.
    state.setCategoryOption(CategoryOption::draw);
    controller->handleMarkupTap(numberBox.center());
    EXPECT_EQ(historySize(), 1);
    EXPECT_EQ(hapticCount(Kind::Impact), 0);
}

TEST_F(MarkupViewControllerTest, SearchMarksEveryMatchIgnoringCaseOnce) {
    auto controller = ready();
    state.setAnnotateOption(MarkupOption::invert);
    // Mixed case still finds both "secret" words.
    search("SeCrEt");
    EXPECT_EQ(historySize(), 2);  // both matches in one step
    // Two haptics and one history step: one haptic per marked match, all of them saved together.
    EXPECT_EQ(hapticCount(Kind::Impact), 2);
    // Invert changes the colour without fixing it, so the check is only that the grey is gone.
    EXPECT_NE(centreOf(controller->shownImage(), secretBox), wordGrey);
    EXPECT_NE(centreOf(controller->shownImage(), upperSecretBox), wordGrey);
    EXPECT_EQ(centreOf(controller->shownImage(), numberBox), wordGrey);
    EXPECT_FALSE(controller->selectedRect());

    // Refused cases follow: an already marked word, a non-string search value, a post with no
    // search key, and another category active; none adds an entry.
    search("secret");  // already marked: refused
    EXPECT_EQ(historySize(), 2);
    search(42);        // not a text
    post(ToolNotification::markupByText);
    state.setCategoryOption(CategoryOption::scan);
    search("number");  // another tool is active
    EXPECT_EQ(historySize(), 2);
}

TEST_F(MarkupViewControllerTest, ASearchIsOneStepThatOneUndoTakesBack) {
    auto controller = ready();
    search("number");
    ASSERT_EQ(historySize(), 2);
    search("secret");
    // Two searches make two steps: three history entries and three edited rects (one "number", two
    // "secret").
    EXPECT_EQ(historySize(), 3);
    EXPECT_EQ(state.imagesCount(), 3);
    EXPECT_EQ(controller->session().editedRects().size(), 3u);
    EXPECT_EQ(centreOf(controller->shownImage(), upperSecretBox), QColor(Qt::black));

    // Undo takes back the whole second search, both matches, leaving only the "number" mark.
    post(ToolNotification::undo);
    EXPECT_EQ(historySize(), 2);
    EXPECT_EQ(controller->session().editedRects().size(), 1u) << "both matches taken back, the earlier mark kept";
    EXPECT_EQ(centreOf(controller->shownImage(), secretBox), wordGrey);
    EXPECT_EQ(centreOf(controller->shownImage(), upperSecretBox), wordGrey);
    EXPECT_EQ(centreOf(controller->shownImage(), numberBox), QColor(Qt::black));

    // Undone words count as unmarked again, so the same search is accepted.
    search("secret");  // the words can be marked again
    EXPECT_EQ(historySize(), 3);
}

TEST_F(MarkupViewControllerTest, AFocusSearchIsOneStepToo) {
    auto controller = ready();
    state.setAnnotateOption(MarkupOption::focus);
    // With focus, the matches go into `focusedRects`, and undo clears both them and the focus base
    // image.
    search("secret");
    EXPECT_EQ(historySize(), 2);
    EXPECT_EQ(controller->session().focusedRects().size(), 2u);
    post(ToolNotification::undo);
    EXPECT_EQ(historySize(), 1);
    EXPECT_TRUE(controller->session().focusedRects().empty());
    EXPECT_TRUE(controller->session().focusBaseImage().isNull());
}

TEST_F(MarkupViewControllerTest, ASearchIgnoresPunctuationAroundTheText) {
    auto controller = ready();
    // Surrounding space, brackets and semicolon are dropped and case is ignored, so "Number"
    // matches without a warning.
    search(QStringLiteral(" (Number);"));
    EXPECT_EQ(historySize(), 2);
    EXPECT_EQ(centreOf(controller->shownImage(), numberBox), QColor(Qt::black));
    EXPECT_FALSE(state.showMessagePopup());
}

TEST_F(MarkupViewControllerTest, PerLineALineMatchesWhenItContainsTheText) {
    auto controller = ready();
    // Switching to per line and posting the toggle re-detects, giving one box per line: two.
    state.setDetectStrategy(DetectStrategy::perLine);
    post(ToolNotification::toggleDetectingType);
    ASSERT_EQ(controller->detectedRects().size(), 2u);
    // A line matches when it contains the text, even partly through a word: "1234" is only the
    // start of "12345678".
    search("NUMBER 1234");
    EXPECT_EQ(historySize(), 2);
    // (130, 50) lies between the first word and `numberBox`, so black there shows the whole line's
    // box was filled.
    EXPECT_EQ(controller->shownImage().pixelColor(130, 50), QColor(Qt::black)) << "the whole line, between words too";
    EXPECT_EQ(centreOf(controller->shownImage(), secretBox), wordGrey);
}

TEST_F(MarkupViewControllerTest, ASearchWithoutAMatchSaysSo) {
    auto controller = ready();
    // "banana" is absent, "secre" is only part of a word, and ";;" has no core left; each gives a
    // warning naming the core text and adds no entry.
    for (const QString& text : {QStringLiteral("banana"), QStringLiteral("secre"), QStringLiteral(";;")}) {
        // Cleared before each search so the popup check belongs to that search alone.
        state.setShowMessagePopup(false);
        search(text);
        EXPECT_EQ(historySize(), 1) << text.toStdString();
        EXPECT_TRUE(state.showMessagePopup()) << text.toStdString();
        EXPECT_EQ(state.popupMessage().kind, PopupMessage::Kind::warning);
        EXPECT_EQ(state.popupMessage().text, MarkupViewController::noMatchText.arg(TextSearch::core(text)));
    }
    EXPECT_EQ(MarkupViewController::noMatchText.arg("banana"), QStringLiteral("No text matches \"banana\"."));
    EXPECT_EQ(hapticCount(Kind::Impact), 0);
}

TEST_F(MarkupViewControllerTest, UndoStepsBackThenResetsToTheOriginal) {
    auto controller = ready();
    search("number");
    // "12345678" is the word at (240, 40, 120, 20), the third box on the first line.
    search("12345678");
    ASSERT_EQ(historySize(), 3);
    EXPECT_EQ(controller->session().editedRects().size(), 2u);

    post(ToolNotification::undo);
    EXPECT_EQ(historySize(), 2);
    EXPECT_EQ(controller->session().editedRects().size(), 1u);
    // The first undo reverts only the later search, so that word is grey again and "number" stays
    // black.
    EXPECT_EQ(centreOf(controller->shownImage(), QRect(240, 40, 120, 20)), wordGrey);
    EXPECT_EQ(centreOf(controller->shownImage(), numberBox), QColor(Qt::black));
    EXPECT_EQ(state.currentImage().size(), QSize(400, 200));

    post(ToolNotification::undo);
    // The second undo reaches the original; a third with one entry left keeps that single entry
    // rather than emptying the history.
    post(ToolNotification::undo);  // history of one: back to the original, still one entry
    EXPECT_EQ(historySize(), 1);
    EXPECT_TRUE(controller->session().editedRects().empty());
    EXPECT_EQ(centreOf(controller->shownImage(), numberBox), wordGrey);
    EXPECT_EQ(state.imagesCount(), 1);

    search("number");  // and the word can be marked again
    EXPECT_EQ(historySize(), 2);
}

TEST_F(MarkupViewControllerTest, UndoWithAnEmptyHistoryOnlyPublishes) {
    auto controller = ready();
    // The stored undo images are then deleted behind the controller's back, so undo finds nothing
    // to restore: the state's count reads zero and its current image stays the one on screen.
    testsupport::holdUndoSteps(state, 7);
    lumaveil::ImageSaver().removeAllUndoImages();  // behind the history's back
    post(ToolNotification::undo);
    EXPECT_EQ(state.imagesCount(), 0);
    EXPECT_EQ(state.currentImage().cacheKey(), controller->shownImage().cacheKey());
}

TEST_F(MarkupViewControllerTest, EraseReturnsToTheOriginalWithOneEntry) {
    auto controller = ready();
    // A focus step and a highlight step are made with the boxes shown. Erase then hides the boxes,
    // clears every kind of mark and returns the untouched original as the single entry.
    state.setAnnotateOption(MarkupOption::focus);
    search("number");
    state.setAnnotateOption(MarkupOption::highlight);
    search("secret");
    post(ToolNotification::toggleShowingBoundingBox);
    post(ToolNotification::erase);
    EXPECT_FALSE(state.showBoundingBox());
    EXPECT_EQ(historySize(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_TRUE(controller->session().editedRects().empty());
    EXPECT_TRUE(controller->session().focusedRects().empty());
    EXPECT_TRUE(controller->session().focusBaseImage().isNull());
    EXPECT_EQ(state.currentImage().cacheKey(), controller->originalImage().cacheKey());
}

TEST_F(MarkupViewControllerTest, ShowingAndHidingTheBoxesLeavesTheHistoryAsItWas) {
    auto controller = ready();
    search("number");
    const qint64 before = controller->shownImage().cacheKey();
    // The tap selects the word and marks it; the undo then removes that mark, leaving the "number"
    // search as the newest entry.
    controller->handleMarkupTap(secretBox.center());  // selects, then marks
    post(ToolNotification::undo);
    ASSERT_EQ(historySize(), 2);

    const qint64 marked = controller->shownImage().cacheKey();
    // The restored image has the same content as before the tap, but it was loaded from the
    // history, so its cache key differs.
    EXPECT_NE(marked, before);  // read back from the history
    post(ToolNotification::toggleShowingBoundingBox);
    EXPECT_TRUE(state.showBoundingBox());
    EXPECT_EQ(historySize(), 2);
    const QImage view = controller->imageView()->image();
    // Showing boxes adds no entry; the boxes are drawn only into the view's image, in orange (red
    // above blue), while (300, 10), away from every word, stays white.
    EXPECT_EQ(view.pixelColor(300, 10), QColor(Qt::white));
    const QColor drawn = view.pixelColor(upperSecretBox.center());
    EXPECT_GT(drawn.red(), drawn.blue()) << "orange boxes drawn over the view";
    EXPECT_EQ(controller->shownImage().cacheKey(), marked) << "never into the image";

    post(ToolNotification::toggleShowingBoundingBox);
    EXPECT_FALSE(state.showBoundingBox());
    EXPECT_EQ(historySize(), 2);
    // Hiding the boxes also clears the selection and restores the view to the shown image, with
    // the history and the marked image unchanged.
    EXPECT_FALSE(controller->selectedRect());
    EXPECT_EQ(centreOf(controller->shownImage(), numberBox), QColor(Qt::black));
    EXPECT_EQ(centreOf(controller->imageView()->image(), upperSecretBox), wordGrey);
    EXPECT_EQ(controller->shownImage().cacheKey(), marked);
}

TEST_F(MarkupViewControllerTest, HidingTheBoxesNeverDeletesAnEditMadeMeanwhile) {
    auto controller = ready();
    post(ToolNotification::toggleShowingBoundingBox);
    ASSERT_EQ(historySize(), 1);  // the boxes are no entry
    search("number");  // an edit while the boxes show
    ASSERT_EQ(historySize(), 2);
    // The newest stored image is grey at `secretBox`, so the visible boxes were not saved into the
    // edit.
    EXPECT_EQ(centreOf(lumaveil::UndoHistory().newest(), secretBox), wordGrey) << "no box drawn into the edit";
    post(ToolNotification::toggleShowingBoundingBox);
    EXPECT_EQ(historySize(), 2);
    EXPECT_EQ(centreOf(controller->shownImage(), numberBox), QColor(Qt::black)) << "the edit survives";
}

TEST_F(MarkupViewControllerTest, StrategyChangeWhileBoxesShowRedrawsTheOverlayOnly) {
    auto controller = ready();
    search("number");
    post(ToolNotification::toggleShowingBoundingBox);
    ASSERT_EQ(historySize(), 2);
    // A strategy change while boxes show redraws only the overlay, now around whole lines, and
    // reuses the one recognition result instead of recognising again.
    state.setDetectStrategy(DetectStrategy::perLine);
    post(ToolNotification::toggleDetectingType);
    EXPECT_EQ(historySize(), 2);
    const QColor between = controller->imageView()->image().pixelColor(130, 50);  // inside the line, between words
    EXPECT_GT(between.red(), between.blue()) << "the overlay now boxes the whole line";
    EXPECT_EQ(controller->detectedRects().size(), 2u);
    // While boxes show, the point size stays 20; after they are hidden, the same per-line toggle
    // gives 40, twice the per-word size.
    EXPECT_EQ(controller->pointSize(), 20);  // drawn boxes never take the per-line factor
    EXPECT_EQ(recognizer.calls(), 1);

    post(ToolNotification::toggleShowingBoundingBox);
    EXPECT_EQ(historySize(), 2);
    post(ToolNotification::toggleDetectingType);
    EXPECT_EQ(controller->pointSize(), 40);
    EXPECT_EQ(historySize(), 2);
}

TEST_F(MarkupViewControllerTest, SaveHandsTheShownImageOverAndCounts) {
    auto controller = ready();
    search("number");
    // Save hands the shown, marked image to the share service and counts it under
    // "imageGenerated".
    post(ToolNotification::save);
    ASSERT_EQ(share.images.size(), 1);
    EXPECT_EQ(centreOf(share.images.first(), numberBox), QColor(Qt::black));
    EXPECT_EQ(defaults->integer("imageGenerated"), 1);

    // With a null image, save shares nothing and the counter stays at 1.
    controller->setMarkupImage(QImage());
    post(ToolNotification::save);
    EXPECT_EQ(share.images.size(), 1);
    EXPECT_EQ(defaults->integer("imageGenerated"), 1);
}

TEST_F(MarkupViewControllerTest, ANewImageForgetsTheOldWords) {
    auto controller = ready();
    controller->handleMarkupTap(numberBox.center());
    // A new image clears the words, the selection and the marks of the old one.
    controller->setMarkupImage(QImage(400, 200, QImage::Format_RGB32));
    EXPECT_TRUE(controller->detectedRects().empty());
    EXPECT_FALSE(controller->selectedRect());
    EXPECT_TRUE(controller->session().editedRects().empty());
    search("number");
    // The count stays at the two entries it had after the tap.
    EXPECT_EQ(historySize(), 2);
}

TEST_F(MarkupViewControllerTest, AControllerDestroyedDuringACommandIsSkipped) {
    QObject killer;
    std::unique_ptr<MarkupViewController> controller;
    // This observer is added before the controller exists and destroys it when undo is posted; the
    // controller must not act once gone, so the history stays at one.
    center.addObserver(&killer, ToolNotification::undo,
                       [&](const platform::Notification&) { controller.reset(); });
    controller = ready();
    post(ToolNotification::undo);
    EXPECT_FALSE(controller);
    EXPECT_EQ(historySize(), 1);
}

TEST_F(MarkupViewControllerTest, InTheBackgroundMarkupsAndCommandsKeepTheirOrder) {
    auto controller = ready();
    // Background rendering makes tap, undo, search and save wait in a queue. The undo must follow
    // the tap's markup, and the save must follow the search.
    controller->setRendersInBackground(true);
    controller->handleMarkupTap(numberBox.center());
    post(ToolNotification::undo);  // must wait for the markup, then undo it
    search("secret");
    post(ToolNotification::save);
    // Just after posting, the work is still pending and nothing has been shared.
    EXPECT_FALSE(controller->isIdle());
    EXPECT_EQ(share.images.size(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->isIdle(); }, 10000));
    // After the queue drains, the search's per-turn marks still need the scheduler to run.
    scheduler.runPending();

    // Two entries: the image and the search; the tap was undone, so "number" is grey and only the
    // two "secret" rects remain.
    EXPECT_EQ(historySize(), 2);  // the given image, then the search's one step (the tap was undone)
    EXPECT_EQ(controller->session().editedRects().size(), 2u);
    EXPECT_EQ(centreOf(controller->shownImage(), numberBox), wordGrey);
    ASSERT_EQ(share.images.size(), 1);
    EXPECT_NE(centreOf(share.images.first(), upperSecretBox), wordGrey) << "save shares the image after the search";
}

TEST_F(MarkupViewControllerTest, ANewImageDropsDrawingsStillRunningForTheOldOne) {
    auto controller = ready();
    controller->setRendersInBackground(true);
    search("secret");
    QImage fresh(400, 200, QImage::Format_RGB32);
    fresh.fill(Qt::black);
    // A new image arrives while the search still renders in the background; after 300 ms the old
    // work is dropped, and the shown image is the fresh black one, unmarked.
    controller->setMarkupImage(fresh);
    QTest::qWait(300);
    EXPECT_TRUE(controller->isIdle());
    EXPECT_TRUE(controller->session().editedRects().empty());
    EXPECT_EQ(controller->shownImage().size(), QSize(400, 200));
    EXPECT_EQ(centreOf(controller->shownImage(), secretBox), QColor(Qt::black)) << "the new (black) image, unmarked";
}

TEST_F(MarkupViewControllerTest, AControllerReleasedBeforeItsSetUpNeverRegisters) {
    auto controller = make();
    // Released before the scheduler runs, so the set-up never happens: no undo observer and no
    // recognizer call.
    controller.reset();
    scheduler.advance(5);
    EXPECT_EQ(center.observerCount(ToolNotification::undo), 0);
    EXPECT_EQ(recognizer.calls(), 0);
}

}  // namespace
