/*
 * Checks the scan tool's option bar and top bar using BarsFixture's state, notification center,
 * post recorder and haptic counters. Each test shows a view at a given width, changes the state or
 * taps, and then checks visibility, text, geometry, rendered pixels, haptics and recorded posts.
 */
#include "BarsFixture.h"

#include "tools/DetectStrategyMenu.h"
#include "tools/ScanOptionItemView.h"
#include "tools/ScanOptionsView.h"
#include "tools/ScanTopOptionsView.h"

#include <QLabel>
#include <QMenu>

using namespace lumaveil;
using namespace tooltest;

namespace {

using ScanBarsTest = BarsFixture;

const QColor yellow = quaystone::Color::systemYellow().toQColor();

TEST_F(ScanBarsTest, TheScannedWordShowsAboveTheTilesOnlyOnceThereIsOne) {
    auto* panel = show(new ScanOptionsView(state), 360);
    QLabel* word = panel->scanTextLabel();
    // While there is no scan text, the label is hidden and the single tile is the only content.
    EXPECT_FALSE(word->isVisible());
    ASSERT_EQ(panel->tiles().size(), 1u);

    state.setScanText(QStringLiteral("12345678"));
    EXPECT_TRUE(word->isVisible());
    EXPECT_EQ(word->text(), QStringLiteral("12345678"));
    EXPECT_EQ(word->textFormat(), Qt::PlainText);
    // The label sits fully above the tile.
    EXPECT_LT(word->geometry().bottom(), panel->tiles()[0]->geometry().top());
    // Black on white.
    const QImage picture = word->grab().toImage();
    EXPECT_EQ(picture.pixelColor(word->width() / 2, 1), QColor(Qt::white));
    int dark = 0;
    // Black on white: the top row of the grabbed label is white, and its middle row has some
    // pixels darker than lightness 80.
    for (int x = 0; x < picture.width(); ++x) dark += picture.pixelColor(x, picture.height() / 2).lightness() < 80;
    EXPECT_GT(dark, 0);
}

// The bar keeps the chip's line while it is empty: a copied word never changes its height, so the
// picture above it stays where it is.
TEST_F(ScanBarsTest, ACopiedWordLeavesTheBarsHeightAsItIs) {
    auto* panel = show(new ScanOptionsView(state), 360);
    // The height hint is taken empty and must not change when text appears or is cleared.
    const int empty = panel->sizeHint().height();
    state.setScanText(QStringLiteral("12345678"));
    EXPECT_TRUE(panel->scanTextLabel()->isVisible());
    EXPECT_EQ(panel->sizeHint().height(), empty);
    state.setScanText(QString());
    EXPECT_EQ(panel->sizeHint().height(), empty);
}

TEST_F(ScanBarsTest, ALongLineIsCutToOneLine) {
    auto* panel = show(new ScanOptionsView(state), 240);
    const QString line = QStringLiteral("Account number 12345678 and a good deal more text than fits on a line");
    state.setScanText(line);
    QLabel* word = panel->scanTextLabel();
    // At 240 pixels wide, the long line stays within one text line plus 8 pixels and inside the
    // panel.
    EXPECT_LE(word->height(), word->fontMetrics().height() + 8);
    EXPECT_LE(word->geometry().right(), panel->width());
    // The cut text ends with the ellipsis character U+2026; without it, the rest is the start of
    // the original line.
    EXPECT_TRUE(word->text().endsWith(QChar(0x2026)));
    EXPECT_TRUE(line.startsWith(word->text().chopped(1)));
    // A later word replaces it whole.
    state.setScanText(QStringLiteral("secret"));
    EXPECT_EQ(word->text(), QStringLiteral("secret"));
}

TEST_F(ScanBarsTest, TheOneTileIsAlwaysSelectedAndATapOnlyPlaysTheHaptic) {
    auto* panel = show(new ScanOptionsView(state), 360);
    ScanOptionItemView* tile = panel->tiles()[0];
    EXPECT_EQ(tile->caption(), QStringLiteral("Tap To Copy"));
    EXPECT_EQ(tile->symbol(), QStringLiteral("ic-manual"));
    EXPECT_TRUE(tile->isSelected());
    const QImage picture = tile->grab().toImage();
    // The tile's left edge, 3 pixels in, is within 40 of system yellow, marking it selected before
    // any tap.
    EXPECT_TRUE(looksLike(picture.pixelColor(tile->tileRect().left() + 3, tile->tileRect().center().y()), yellow, 40));

    // Tapping the selected tile changes neither the option nor the copied text; it plays one soft
    // impact and posts nothing.
    state.setScanText(QStringLiteral("kept"));
    tap(tile);
    EXPECT_TRUE(tile->isSelected());
    EXPECT_EQ(state.scanOption(), ScanOption::manual);
    EXPECT_EQ(state.scanText(), QStringLiteral("kept"));
    EXPECT_EQ(softImpacts(), 1);
    EXPECT_EQ(haptics(), 1);
    EXPECT_TRUE(posts.posts.empty());
}

TEST_F(ScanBarsTest, TheTopBarHoldsOnlyTheStrategyMenuAtTheTrailingEdge) {
    auto* bar = show(new ScanTopOptionsView(state, center), 360);
    DetectStrategyMenu* menu = bar->detectStrategyMenu();
    // The menu starts in the right half of the bar and is the bar's only button.
    EXPECT_GT(menu->mapTo(bar, QPoint()).x(), bar->width() / 2);
    EXPECT_EQ(bar->findChildren<QAbstractButton*>().size(), 1);
    EXPECT_EQ(bar->height(), 50);

    state.setDetectStrategy(DetectStrategy::perLine);
    // Choosing the strategy already set still posts a toggle and plays a soft impact; choosing per
    // word changes the state and posts a second time.
    menu->menu()->actions()[1]->trigger();  // the current one
    EXPECT_EQ(posts.names(), QStringList{ToolNotification::toggleDetectingType});
    EXPECT_EQ(softImpacts(), 1);
    menu->menu()->actions()[0]->trigger();
    EXPECT_EQ(state.detectStrategy(), DetectStrategy::perWord);
    EXPECT_EQ(posts.posts.size(), 2u);
}

}  // namespace
