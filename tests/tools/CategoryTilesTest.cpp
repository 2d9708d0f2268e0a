/*
 * Tests the row of category tiles: each category's icon name, which tile is painted yellow, and
 * how a tap stores the category and plays one soft haptic without posting a tool command. It also
 * checks the eased tint change when animations are on. makeRow builds one CategoryItemView per
 * CategoryOption in a horizontal layout and shows it. yellowTiles decides from each tile's grabbed
 * pixels which ones are yellow.
 */
#include "BarsFixture.h"

#include "tools/CategoryItemView.h"

#include "components/Symbols.h"

#include <QHBoxLayout>

#include <vector>

using namespace lumaveil;
using namespace tooltest;

namespace {

class CategoryTilesTest : public BarsFixture {
protected:
    // The six tiles in a row, as the home screen lays them out.
    QWidget* makeRow() {
        // The row has no parent, so it is a top-level window that BarsFixture's TearDown deletes
        // along with its tiles.
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        for (CategoryOption c : allCases<CategoryOption>()) {
            auto* tile = new CategoryItemView(c, state, row);
            layout->addWidget(tile);
            tiles.push_back(tile);
        }
        return show(row);
    }
    // Which tiles are painted yellow, read from their pixels.
    QList<CategoryOption> yellowTiles() {
        QList<CategoryOption> yellow;
        const QColor y = quaystone::Color::systemYellow().toQColor();
        for (auto* tile : tiles) {
            const QImage picture = tile->grab().toImage();
            int n = 0;
            for (int py = 0; py < picture.height(); ++py)
                for (int px = 0; px < picture.width(); ++px) n += looksLike(picture.pixelColor(px, py), y, 20);
            // Only more than four near-yellow pixels (slack 20) count, so a few stray antialiased
            // pixels on a grey tile do not.
            if (n > 4) yellow << tile->category();
        }
        return yellow;
    }
    std::vector<CategoryItemView*> tiles;
};

TEST_F(CategoryTilesTest, EachToolHasItsIcon) {
    const std::vector<std::pair<CategoryOption, const char*>> table = {
        {CategoryOption::annotate, "ic-tool-markup"}, {CategoryOption::draw, "ic-tool-draw"},
        {CategoryOption::filter, "ic-tool-filter"},   {CategoryOption::crop, "ic-tool-crop"},
        {CategoryOption::frame, "ic-device-frame"},   {CategoryOption::scan, "ic-tool-scan"},
    };
    for (const auto& [category, icon] : table) {
        EXPECT_EQ(CategoryItemView::iconName(category), QString::fromLatin1(icon));
        EXPECT_TRUE(quaystone::Symbols::hasOwnDrawing(QString::fromLatin1(icon))) << icon;
    }
}

TEST_F(CategoryTilesTest, ExactlyTheCurrentCategoryIsYellowAndATapMovesIt) {
    makeRow();
    EXPECT_EQ(yellowTiles(), QList<CategoryOption>{CategoryOption::annotate});
    EXPECT_EQ(tiles[0]->size(), QSize(50, 60));

    tap(tiles[3]);
    EXPECT_EQ(state.categoryOption(), CategoryOption::crop);
    EXPECT_EQ(yellowTiles(), QList<CategoryOption>{CategoryOption::crop});
    EXPECT_EQ(softImpacts(), 1);
    EXPECT_TRUE(posts.posts.empty());
}

TEST_F(CategoryTilesTest, ATapBesideTheIconCountsAndTheCurrentTileCanBeTappedAgain) {
    makeRow();
    int writes = 0;
    // Counts every categoryOptionChanged signal, so a tap on the tile already current must still
    // be counted.
    QObject::connect(&state, &StateManager::categoryOptionChanged, [&] { ++writes; });

    tap(tiles[5], QPoint(2, 2));  // a corner, well away from the 18 pt icon
    EXPECT_EQ(state.categoryOption(), CategoryOption::scan);
    EXPECT_FALSE(tiles[5]->iconRect().contains(QPointF(2, 2)));

    tap(tiles[5], QPoint(tiles[5]->width() - 2, tiles[5]->height() - 2));
    EXPECT_EQ(state.categoryOption(), CategoryOption::scan);
    // Two writes for two taps, even though the second tap sets the same value.
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(softImpacts(), 2);
}

TEST_F(CategoryTilesTest, TheYellowEasesOverWhenAnimationsAreOn) {
    makeRow();
    // BarsFixture turns animations off in SetUp; they are turned back on before the tap so both
    // tints animate.
    quaystone::Animation::setEnabled(true);
    const QColor yellow = quaystone::Color::systemYellow().toQColor();
    const QColor grey = tiles[1]->tint();
    tap(tiles[1]);

    QVariantAnimation* rising = tiles[1]->tintAnimation();
    QVariantAnimation* fading = tiles[0]->tintAnimation();
    EXPECT_EQ(rising->state(), QAbstractAnimation::Running);
    EXPECT_EQ(fading->state(), QAbstractAnimation::Running);
    EXPECT_EQ(rising->easingCurve().type(), QEasingCurve::InOutQuad);
    // Half way the colour lies between the two; at the end it rests on yellow and grey.
    rising->setCurrentTime(rising->duration() / 2);
    EXPECT_NE(tiles[1]->tint(), grey);
    EXPECT_NE(tiles[1]->tint(), yellow);
    rising->setCurrentTime(rising->duration());
    fading->setCurrentTime(fading->duration());
    EXPECT_EQ(tiles[1]->tint(), yellow);
    EXPECT_EQ(tiles[0]->tint(), grey);
    EXPECT_EQ(yellowTiles(), QList<CategoryOption>{CategoryOption::draw});
}

}  // namespace
