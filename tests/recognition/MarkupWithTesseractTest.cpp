// The markup tool end to end on real Tesseract: a page drawn here, so every word's box is known.
#include "editor/ImageSaver.h"
#include "editor/MarkupViewController.h"
#include "editor/ToolCommands.h"
#include "platform/ImageAnalyzer.h"
#include "platform/Scheduler.h"
#include "support/TestPaths.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace lumaveil;

// Holds the drawn page with each word's ink box, keyed by the word as written; a multimap because
// "secret" is drawn twice and both boxes must be kept.
struct Page {
    QImage image;
    std::multimap<QString, QRect> words;  // ink boxes, top-left origin
};

// Baselines fall at 60, 130 and 200; each word starts where the last one's advance plus a space
// ended, starting from x = 30, so boxes never overlap.
Page drawPage() {
    const QStringList lines{"Account number 12345678", "Password hunter2 is secret", "secret word and Secret again"};
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    const QFontMetrics metrics(font);
    Page page{QImage(800, 260, QImage::Format_ARGB32_Premultiplied), {}};
    page.image.fill(Qt::white);
    QPainter painter(&page.image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i) {
        const int baseline = 60 + i * 70;
        int x = 30;
        for (const QString& word : lines[i].split(' ')) {
            painter.drawText(x, baseline, word);
            // tightBoundingRect is relative to the pen at the baseline, so moving it by (x,
            // baseline) gives the box on the page.
            page.words.insert({word, metrics.tightBoundingRect(word).translated(x, baseline)});
            x += metrics.horizontalAdvance(word + ' ');
        }
    }
    return page;
}

// Counts pixels darker than grey 100, with right and bottom edges inclusive, which matches QRect's
// width and height.
int darkPixels(const QImage& image, const QRect& box) {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) n += qGray(image.pixel(x, y)) < 100;
    return n;
}

// The share of the box that is dark: a redacted word is (almost) all dark, a word in ink is not.
double darkShare(const QImage& image, const QRect& box) {
    return double(darkPixels(image, box)) / (box.width() * box.height());
}

// The state is set up before the controller is built from it, and the page is drawn before SetUp
// runs because members are made first.
class MarkupWithTesseract : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        state.setImageHeight(260);
        state.setDetectLanguages({DetectLanguage::enUS});
        controller = std::make_unique<MarkupViewController>(platform::defaultTextRecognizer(), state);
        controller->setRendersInBackground(false);
        controller->resize(800, 300);
        controller->setMarkupImage(page.image);
        controller->show();
        // Advancing the manual scheduler lets the pending recognition start, and the wait of up to
        // 30 s ends once the page is recognised.
        scheduler->advance(1.0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->isRecognized(); }, 30000));
    }

    Page page = drawPage();
    StateManager state;
    platform::ScopedManualScheduler scheduler;
    std::unique_ptr<MarkupViewController> controller;
};

TEST_F(MarkupWithTesseract, TapRedactsTheWordUndoRestoresItEraseLeavesOneEntry) {
    const QRect hunter = page.words.find("hunter2")->second;
    // The word must show ink before the tap, or the covered check below would prove nothing.
    ASSERT_GT(darkPixels(controller->shownImage(), hunter), 0);
    controller->handleMarkupTap(QPointF(hunter.center()));
    const QImage marked = controller->shownImage();
    EXPECT_GT(darkShare(marked, hunter), 0.97) << "the word is covered";
    EXPECT_LT(darkShare(marked, page.words.find("Password")->second), 0.7) << "its neighbour is not";

    platform::NotificationCenter::defaultCenter().post(ToolNotification::undo);
    EXPECT_LT(darkShare(controller->shownImage(), hunter), 0.7);

    // Marking again and then erasing must leave a single undo image and give back the very image
    // that was loaded.
    controller->handleMarkupTap(QPointF(hunter.center()));
    platform::NotificationCenter::defaultCenter().post(ToolNotification::erase);
    EXPECT_EQ(ImageSaver::listUndoImages().size(), 1);
    EXPECT_EQ(controller->shownImage().cacheKey(), page.image.cacheKey());
}

TEST_F(MarkupWithTesseract, SearchMarksAllThreeOccurrences) {
    platform::NotificationCenter::defaultCenter().post(ToolNotification::markupByText,
                                                       {{ToolNotification::searchTextKey, "SECRET"}});
    scheduler->runPending();
    EXPECT_EQ(ImageSaver::listUndoImages().size(), 4);
    const auto [first, last] = page.words.equal_range("secret");
    std::vector<QRect> boxes;
    for (auto it = first; it != last; ++it) boxes.push_back(it->second);
    // "Secret" is its own key, so it adds the third box to the two for "secret".
    boxes.push_back(page.words.find("Secret")->second);
    ASSERT_EQ(boxes.size(), 3u);
    for (const QRect& box : boxes)
        EXPECT_GT(darkShare(controller->shownImage(), box), 0.97);
}

}  // namespace
