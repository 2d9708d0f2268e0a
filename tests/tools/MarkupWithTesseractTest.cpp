// The markup tool end to end on real Tesseract: a page drawn here, so every word's box is known.
#include "editor/UndoHistory.h"
#include "platform/Scheduler.h"
#include "recognition/DefaultTextRecognizer.h"
#include "support/TestPaths.h"
#include "support/TestServices.h"
#include "support/TextPage.h"
#include "tools/MarkupViewController.h"
#include "tools/ToolCommands.h"

#include <QTest>

#include <gtest/gtest.h>


namespace {

using namespace lumaveil;

// Three lines on an 800 by 260 page with baselines 70 pixels apart (60, 130, 200); "secret"
// appears three times when case is ignored: once on the second line and twice on the third.
testsupport::TextPage drawPage() {
    return testsupport::drawTextPage(
        {"Account number 12345678", "Password hunter2 is secret", "secret word and Secret again"},
        {.size = {800, 260}, .firstBaseline = 60, .pitch = 70});
}

// Counts pixels with grey below 100 over the box, edges included.
int darkPixels(const QImage& image, const QRect& box) {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) n += qGray(image.pixel(x, y)) < 100;
    return n;
}

// The share of the box that is dark: a redacted word is (almost) all dark, a word in ink is not.
double darkShare(const QImage& image, const QRect& box) {
    // For example, a 50 by 20 box with 990 dark pixels gives 990 / 1000 = 0.99, above the 0.97
    // that counts as covered.
    return double(darkPixels(image, box)) / (box.width() * box.height());
}

class MarkupWithTesseract : public testsupport::TestPaths {
protected:
    // Uses the real recognizer in English only and waits up to 30 s, because actual text
    // recognition is slower than the fixture's fake.
    void SetUp() override {
        TestPaths::SetUp();
        // Matches the drawn page's 260-pixel height.
        state.setImageHeight(260);
        state.setDetectLanguages({DetectLanguage::enUS});
        controller =
            std::make_unique<MarkupViewController>(platform::defaultTextRecognizer(), state, services.get());
        controller->setRendersInBackground(false);
        controller->resize(800, 300);
        controller->setMarkupImage(page.image);
        controller->show();
        services.scheduler.advance(1.0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->isRecognized(); }, 30000));
    }

    testsupport::TextPage page = drawPage();
    StateManager state;
    testsupport::TestServices services{*defaults, testsupport::TestServices::Reach::library};
    std::unique_ptr<MarkupViewController> controller;
};

TEST_F(MarkupWithTesseract, TapRedactsTheWordUndoRestoresItEraseLeavesOneEntry) {
    const QRect hunter = page.box("hunter2");
    // The word must start with visible ink, or the later share checks would mean nothing.
    ASSERT_GT(darkPixels(controller->shownImage(), hunter), 0);
    controller->handleMarkupTap(QPointF(hunter.center()));
    const QImage marked = controller->shownImage();
    EXPECT_GT(darkShare(marked, hunter), 0.97) << "the word is covered";
    // The neighbouring word stays well below covered, so only the tapped word's box was filled.
    EXPECT_LT(darkShare(marked, page.box("Password")), 0.7) << "its neighbour is not";

    services.notifications.post(ToolNotification::undo);
    // Undo brings back the ink-only word, so the share drops below the same bound.
    EXPECT_LT(darkShare(controller->shownImage(), hunter), 0.7);

    controller->handleMarkupTap(QPointF(hunter.center()));
    services.notifications.post(ToolNotification::erase);
    EXPECT_EQ(lumaveil::ImageSaver().listUndoImages().size(), 1);
    // After erase the shown image is the drawn page itself (same cache key), with one history
    // entry.
    EXPECT_EQ(controller->shownImage().cacheKey(), page.image.cacheKey());
}

TEST_F(MarkupWithTesseract, SearchMarksAllThreeOccurrences) {
    // Upper-case search text must still match the lower- and mixed-case words.
    services.notifications.post(ToolNotification::markupByText,
                                {{ToolNotification::searchTextKey, "SECRET"}});
    services.scheduler.runPending();
    EXPECT_EQ(lumaveil::ImageSaver().listUndoImages().size(), 2);  // the picture, then the search as one step
    std::vector<QRect> boxes;
    for (const testsupport::DrawnWord& word : page.words)
        if (word.text.compare("secret", Qt::CaseInsensitive) == 0) boxes.push_back(word.ink);
    ASSERT_EQ(boxes.size(), 3u);
    for (const QRect& box : boxes)
        EXPECT_GT(darkShare(controller->shownImage(), box), 0.97);
}

}  // namespace
