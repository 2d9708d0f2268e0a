/*
 * Checks the draw tool's top bar and its thin bottom strip, building each on BarsFixture at a
 * fixed width. The top bar's undo button carries a count badge, and its erase button asks for
 * confirmation first. The tests read widget state, posted notifications, haptic counts and grabbed
 * pixels. holdUndoSteps sets the state's image count that the badge follows: the badge shows the
 * count minus one and appears only from two images up.
 */
#include "BarsFixture.h"

#include "tools/DrawOptionsView.h"
#include "tools/DrawTopOptionsView.h"
#include "tools/EraseView.h"
#include "tools/UndoView.h"

#include "editor/AssetColors.h"
#include "support/UndoSteps.h"

#include <QLabel>
#include <QPushButton>

using namespace lumaveil;
using namespace tooltest;

namespace {

using DrawBarsTest = BarsFixture;

// Grabs the widget and counts pixels in the region, bounds included, whose three channels all
// exceed 240, so slightly antialiased white strokes still count.
int whitePixels(QWidget* w, QRect region) {
    const QImage picture = w->grab().toImage();
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            n += c.red() > 240 && c.green() > 240 && c.blue() > 240;
        }
    return n;
}

struct BadgeCase {
    int imagesCount;
    bool badgeShown;
    const char* badge;
};

class UndoBadgeTest : public BarsFixture, public ::testing::WithParamInterface<BadgeCase> {};

// The bar is built before the count is set, so the badge must follow a change made after creation.
TEST_P(UndoBadgeTest, TheBadgeCountsStepsBackFromTwoImagesUpAndTheIconTurnsWhite) {
    const BadgeCase c = GetParam();
    auto* bar = show(new DrawTopOptionsView(state, center), 360);
    testsupport::holdUndoSteps(state, c.imagesCount);
    UndoView* undo = bar->undoView();
    QLabel* badge = undo->badge();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->isVisible(), c.badgeShown);
    if (c.badgeShown) {
        EXPECT_EQ(badge->text(), QString::fromLatin1(c.badge));
        // The badge hangs over the button's top-right corner.
        const QRect button = undo->geometry();
        const QRect round = badge->geometry();
        EXPECT_GT(round.right(), button.right());
        EXPECT_LT(round.top(), button.top());
    }
    // The icon's strokes are white only from two images up.
    const QRect icon = undo->iconRect().toAlignedRect().translated(undo->mapTo(bar, QPoint()));
    if (c.badgeShown)
        EXPECT_GT(whitePixels(bar, icon.adjusted(0, 6, -8, 0)), 5);
    else
        EXPECT_EQ(whitePixels(bar, icon), 0);
}

// Counts 0 and 1 hide the badge, and from 2 up it reads one less: 2 gives "1", 3 gives "2", 8
// gives "7".
INSTANTIATE_TEST_SUITE_P(Counts, UndoBadgeTest,
                         ::testing::Values(BadgeCase{0, false, ""}, BadgeCase{1, false, ""}, BadgeCase{2, true, "1"},
                                           BadgeCase{3, true, "2"}, BadgeCase{8, true, "7"}));

// The badge text and visibility follow each later count, including dropping back to 1.
TEST_F(DrawBarsTest, TheBadgeFollowsTheCountAsItChanges) {
    auto* bar = show(new DrawTopOptionsView(state, center), 360);
    QLabel* badge = bar->undoView()->badge();
    testsupport::holdUndoSteps(state, 2);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->text(), QStringLiteral("1"));
    testsupport::holdUndoSteps(state, 5);
    EXPECT_EQ(badge->text(), QStringLiteral("4"));
    testsupport::holdUndoSteps(state, 1);
    EXPECT_FALSE(badge->isVisible());
}

// Each tap posts undo and one soft impact whatever the count, so three taps give three of each.
TEST_F(DrawBarsTest, UndoPostsUndoWithASoftHapticEvenWithNothingToUndo) {
    auto* bar = show(new DrawTopOptionsView(state, center), 360);
    for (int count : {0, 1, 4}) {
        testsupport::holdUndoSteps(state, count);
        tap(bar->undoView());
    }
    EXPECT_EQ(posts.names(), QStringList({ToolNotification::undo, ToolNotification::undo, ToolNotification::undo}));
    EXPECT_EQ(softImpacts(), 3);
    EXPECT_EQ(haptics(), 3);
}

// The tap alone gives the one soft impact. Cancel closes the alert, posts nothing and adds no
// haptic.
TEST_F(DrawBarsTest, EraseAsksAndCancelPostsNothing) {
    auto* bar = show(new DrawTopOptionsView(state, center), 360);
    tap(bar->eraseView());
    ConfirmationAlert* alert = bar->eraseView()->eraseAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(bar->eraseView()->showEraseAlert());
    EXPECT_EQ(alert->text(), QStringLiteral("Do you want to erase all your changes?"));
    EXPECT_TRUE(alert->informativeText().isEmpty());
    EXPECT_EQ(alert->confirmButton()->text(), QStringLiteral("Erase"));
    EXPECT_EQ(softImpacts(), 1);
    EXPECT_TRUE(posts.posts.empty());

    alert->cancelButton()->click();
    EXPECT_FALSE(bar->eraseView()->showEraseAlert());
    EXPECT_TRUE(posts.posts.empty());
    EXPECT_EQ(haptics(), 1);
}

// Confirming posts a single erase and adds no haptic. The next tap opens a fresh alert with its
// own haptic.
TEST_F(DrawBarsTest, ConfirmedErasePostsEraseOnceWithoutAnotherHaptic) {
    auto* bar = show(new DrawTopOptionsView(state, center), 360);
    tap(bar->eraseView());
    ASSERT_NE(bar->eraseView()->eraseAlert(), nullptr);
    bar->eraseView()->eraseAlert()->confirmButton()->click();
    EXPECT_EQ(posts.names(), QStringList{ToolNotification::erase});
    EXPECT_FALSE(bar->eraseView()->showEraseAlert());
    EXPECT_EQ(haptics(), 1);

    // A second round asks again.
    tap(bar->eraseView());
    ASSERT_NE(bar->eraseView()->eraseAlert(), nullptr);
    EXPECT_TRUE(bar->eraseView()->showEraseAlert());
    EXPECT_EQ(haptics(), 2);
}

// Both 36 x 36 buttons sit in the left half of the 50 high bar, undo before erase. A pixel 5 left
// of undo shows the secondary colour, and one 10 from the right edge does not.
TEST_F(DrawBarsTest, TheTopBarKeepsUndoAndEraseAtTheLeadingEdgeOnTheSecondaryColour) {
    auto* bar = show(new DrawTopOptionsView(state, center), 360);
    EXPECT_EQ(bar->height(), 50);
    const QRect undo = QRect(bar->undoView()->mapTo(bar, QPoint()), bar->undoView()->size());
    const QRect erase = QRect(bar->eraseView()->mapTo(bar, QPoint()), bar->eraseView()->size());
    EXPECT_EQ(undo.size(), QSize(36, 36));
    EXPECT_EQ(erase.size(), QSize(36, 36));
    EXPECT_LT(undo.right(), erase.left());
    EXPECT_LT(erase.right(), bar->width() / 2);
    // The group's padding is the secondary colour; beyond the group the bar is clear.
    const QImage picture = bar->grab().toImage();
    EXPECT_EQ(picture.pixelColor(undo.left() - 5, undo.center().y()), AssetColors::secondary().toQColor());
    EXPECT_NE(picture.pixelColor(bar->width() - 10, undo.center().y()), AssetColors::secondary().toQColor());
}

// The strip is 8 high and has no child widgets at all.
TEST_F(DrawBarsTest, TheBottomBarIsAnEightPointStrip) {
    auto* strip = show(new DrawOptionsView, 300);
    EXPECT_EQ(strip->height(), DrawOptionsView::stripHeight);
    EXPECT_EQ(strip->height(), 8);
    EXPECT_TRUE(strip->findChildren<QWidget*>().isEmpty());
}

}  // namespace
