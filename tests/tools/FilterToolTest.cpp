/*
 * Tests the filter tool from three sides. The free functions of FilterService turn a photo and a
 * FilterOption into a filtered image or a tile thumbnail. FilterView's controller shows and
 * publishes previews, and commits or shares them through posted notifications. FilterBarView's
 * tiles set the option and post the filter notification that the tool answers. ScopedFilterTable
 * swaps in a failing table so failure paths can be checked. Large previews finish on
 * FilterViewController's pool, so tests wait for the pool and then deliver posted events before
 * reading the result.
 */
#include "ToolFixture.h"

#include "tools/ToolCommands.h"
#include "platform/HapticsSink.h"
#include "platform/ImageFilters.h"
#include "tools/FilterBarItem.h"
#include "tools/FilterBarView.h"
#include "tools/FilterService.h"
#include "tools/FilterView.h"
#include "tools/FilterViewController.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace lumaveil;
using namespace tooltest;
namespace N = ToolNotification;

// True when the three channels are equal, which is how the tests recognise a Noir or Mono result
// without knowing its exact values.
bool isGrey(QColor c) { return c.red() == c.green() && c.green() == c.blue(); }

// A table that fails every filter but the original, as a filter that yields no output would.
QImage failingTable(const QImage& source, FilterOption option) {
    return option == FilterOption::original ? source : QImage();
}

// Installs a table for one scope and sets it back to nullptr when the scope ends, including when
// an ASSERT returns early, so no later test sees the failing table.
struct ScopedFilterTable {
    explicit ScopedFilterTable(FilterService::Table table) { FilterService::setFilterTable(table); }
    ~ScopedFilterTable() { FilterService::setFilterTable(nullptr); }
};

// ---- filteredImage: the table over a small gradient ----

QImage gradient(int w, int h) {
    // Red rises along x and blue along y, with green held at 80; for w = 40, column 39 gets red 39
    // * 255 / 40 = 248. Every pixel differs, so a filter that moved or dropped pixels would change
    // the comparison.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 255 / w, 80, y * 255 / h));
    return image;
}

struct TableCase {
    FilterOption option;
    QImage (*expected)(const QImage&);  // the platform filter the option stands for
    int grow;                           // pixels added on every side
};

// Runs one filter option per instance, with the cases listed in INSTANTIATE_TEST_SUITE_P below.
class FilterTable : public ::testing::TestWithParam<TableCase> {};

// The source carries a device pixel ratio of 2, yet the result must have ratio 1 and equal the
// platform filter run on a plain copy. So the ratio plays no part in the pixels. For the Gaussian
// case with grow 60, the 40 x 30 source becomes 160 x 150.
TEST_P(FilterTable, AppliesItsFilterAtScaleOne) {
    const TableCase c = GetParam();
    QImage source = gradient(40, 30);
    source.setDevicePixelRatio(2.0);
    const std::optional<QImage> result = FilterService::filteredImage(source, c.option);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->size(), QSize(40 + 2 * c.grow, 30 + 2 * c.grow));
    EXPECT_EQ(result->devicePixelRatio(), 1.0);
    QImage plain = gradient(40, 30);
    // Both sides are converted to ARGB32 so that a difference in storage format alone cannot fail
    // the comparison.
    EXPECT_EQ(result->convertToFormat(QImage::Format_ARGB32), c.expected(plain).convertToFormat(QImage::Format_ARGB32));
}

using platform::ImageFilters;
// The name generator removes spaces from the option's raw value because gtest test names may not
// contain them.
INSTANTIATE_TEST_SUITE_P(
    Options, FilterTable,
    ::testing::Values(
        TableCase{FilterOption::gaussianBlur, [](const QImage& i) { return ImageFilters::gaussianBlurReduced(i, 20); }, 60},
        TableCase{FilterOption::noir, [](const QImage& i) { return ImageFilters::photoEffect(i, ImageFilters::PhotoEffect::noir); }, 0},
        TableCase{FilterOption::fade, [](const QImage& i) { return ImageFilters::photoEffect(i, ImageFilters::PhotoEffect::fade); }, 0},
        TableCase{FilterOption::instant, [](const QImage& i) { return ImageFilters::photoEffect(i, ImageFilters::PhotoEffect::instant); }, 0},
        TableCase{FilterOption::mono, [](const QImage& i) { return ImageFilters::photoEffect(i, ImageFilters::PhotoEffect::mono); }, 0},
        TableCase{FilterOption::sepiaTone, [](const QImage& i) { return ImageFilters::sepiaTone(i, 0.5); }, 0},
        TableCase{FilterOption::process, [](const QImage& i) { return ImageFilters::photoEffect(i, ImageFilters::PhotoEffect::process); }, 0},
        TableCase{FilterOption::tonal, [](const QImage& i) { return ImageFilters::photoEffect(i, ImageFilters::PhotoEffect::tonal); }, 0},
        TableCase{FilterOption::transfer, [](const QImage& i) { return ImageFilters::photoEffect(i, ImageFilters::PhotoEffect::transfer); }, 0},
        TableCase{FilterOption::hexagonal,
                  [](const QImage& i) { return ImageFilters::hexagonalPixellate(i, 20, QPointF(150, i.height() - 150)); }, 0}),
    [](const auto& info) { return rawValue(info.param.option).remove(' ').toStdString(); });

// Three ways to get no image: choosing the original, which needs no filtering; a null source; and
// a table whose filter yields a null image.
TEST(FilterServiceTable, OriginalAndFailuresGiveNothing) {
    EXPECT_FALSE(FilterService::filteredImage(gradient(10, 10), FilterOption::original));
    EXPECT_FALSE(FilterService::filteredImage(QImage(), FilterOption::noir));
    ScopedFilterTable failing(failingTable);
    EXPECT_FALSE(FilterService::filteredImage(gradient(10, 10), FilterOption::noir));
}

// A 300 x 3000 photo is reduced to 120 pixels high, so 300 * 120 / 3000 = 12 wide. Other tiles are
// the tool's filter run on that reduced image. A photo already under 120 high keeps its size, and
// the blur tile does not grow the way filteredImage does.
TEST(FilterServiceTable, TileThumbnailsComeFromAtMost120PixelsHigh) {
    const QImage tall = gradient(300, 3000);
    const std::optional<QImage> original = FilterService::tileThumbnail(tall, FilterOption::original);
    ASSERT_TRUE(original);
    EXPECT_EQ(original->size(), QSize(12, 120));
    const std::optional<QImage> noir = FilterService::tileThumbnail(tall, FilterOption::noir);
    ASSERT_TRUE(noir);
    EXPECT_EQ(*noir, *FilterService::filteredImage(*original, FilterOption::noir));  // the tool's own table
    const QImage small = gradient(50, 100);
    EXPECT_EQ(FilterService::tileThumbnail(small, FilterOption::original)->size(), QSize(50, 100));
    EXPECT_EQ(FilterService::tileThumbnail(small, FilterOption::gaussianBlur)->size(), QSize(50, 100));
    EXPECT_FALSE(FilterService::tileThumbnail(QImage(), FilterOption::original));
}

// The Gaussian tile is the photo blurred as the tool blurs it, seen small: a band a tenth of the photo wide
// keeps its colour, and the rim keeps the picture's colour instead of fading into the bar.
TEST(FilterServiceTable, TheGaussianTileShowsThePhotoBlurredAsTheToolBlursIt) {
    // A 2400 x 1200 photo reduces to a 240 x 120 tile. The red band, 240 of 2400 pixels wide,
    // becomes 24 tile pixels, so column 8 lies well inside it.
    QImage photo(2400, 1200, QImage::Format_RGB32);
    photo.fill(QColor(40, 90, 220));
    QPainter(&photo).fillRect(QRect(0, 0, 240, 1200), QColor(230, 40, 40));
    const std::optional<QImage> tile = FilterService::tileThumbnail(photo, FilterOption::gaussianBlur);
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile->size(), QSize(240, 120)) << "the picture's own size and shape";
    const QColor band = tile->pixelColor(8, 60);
    EXPECT_GT(band.red(), 180) << "the band still shows";
    EXPECT_LT(band.blue(), 100);
    // The four samples sit on the top and bottom rows at the right edge and at mid-width. They
    // must be opaque and within 8 of the fill's blue of 220, so the blur does not darken or fade
    // the rim.
    for (const QPoint rim : {QPoint(239, 0), QPoint(239, 119), QPoint(120, 0), QPoint(120, 119)}) {
        const QColor c = tile->pixelColor(rim);
        EXPECT_EQ(c.alpha(), 255) << rim.x() << "," << rim.y();
        EXPECT_NEAR(c.blue(), 220, 8) << rim.x() << "," << rim.y();
    }
}

// ---- the tool ----

class FilterTool : public ToolFixture {
protected:
    // Opening the photo before building the view gives the tool a one-entry history to start from.
    // The 400 x 600 size and the 300 editor height set the layout that the first test checks.
    // runPending lets the scheduled setup work run.
    void SetUp() override {
        ToolFixture::SetUp();
        state.setImageHeight(300);
        state.document().open(photo);
        state.setOriginalSize(QSizeF(photo.size()));
        host = std::make_unique<FilterView>(photo, state, services.get());
        host->resize(400, 600);
        host->show();
        scheduler.runPending();
    }
    void TearDown() override {
        // The view is destroyed before the pool is drained. A preview still running then finishes
        // with no tool to receive it, and the fixture's own teardown runs with no worker left.
        host.reset();
        FilterViewController::previewPool().waitForDone();
        ToolFixture::TearDown();
    }
    FilterViewController* tool() { return host->filterController(); }
    QImage shown() { return tool()->imageView()->image(); }
    // Does what a bar tap does: it sets the option on the shared state and then posts the filter
    // notification that the tool answers.
    void choose(FilterOption option) {
        state.setFilterOption(option);
        post(N::filter);
    }

    // A 160 x 120 photo, so 4:3, which fixes the image view's geometry below.
    QImage photo = quadrants(160, 120);
    std::unique_ptr<FilterView> host;
};

// The 160 x 120 photo scales to 400 x 300 to fill the width. That leaves (600 - 300) / 2 = 150
// above it, hence y = 150.
TEST_F(FilterTool, StartsOnThePhotoWithOneHistoryEntry) {
    EXPECT_EQ(shown(), photo);
    EXPECT_EQ(state.currentImage(), photo);
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(files(), 1);
    // 4:3 inside 400 wide and 300 high, centred in 400 x 600.
    EXPECT_EQ(tool()->imageView()->geometry(), QRect(0, 150, 400, 300));
}

// A preview changes both the shown image and the state's current image, but the history count and
// the file count stay at one.
TEST_F(FilterTool, APreviewShowsAndPublishesWithoutTouchingTheHistory) {
    choose(FilterOption::noir);
    EXPECT_TRUE(isGrey(centre(shown())));
    EXPECT_TRUE(isGrey(shown().pixelColor(5, 5)));
    EXPECT_EQ(state.currentImage(), shown());
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(files(), 1);
}

// Each preview is made from the untouched photo, not from the last preview. Noir after Sepia
// therefore equals Noir alone, and the original brings back the exact photo.
TEST_F(FilterTool, PreviewsNeverStack) {
    choose(FilterOption::noir);
    const QImage noirAlone = shown();
    choose(FilterOption::sepiaTone);
    choose(FilterOption::noir);
    EXPECT_EQ(shown(), noirAlone);
    choose(FilterOption::original);
    EXPECT_EQ(shown(), photo);
    EXPECT_EQ(state.currentImage(), photo);
}

// A 1000 x 500 source at ratio 2 blurs to 1120 x 620 pixels, 60 more on each side. Back at ratio 2
// that is 560 x 310 in device-independent units.
TEST_F(FilterTool, TheBlurPreviewKeepsTheSourceScaleAndGrows) {
    QImage retina = quadrants(1000, 500);
    retina.setDevicePixelRatio(2.0);
    host = std::make_unique<FilterView>(retina, state, services.get());
    scheduler.runPending();
    choose(FilterOption::gaussianBlur);
    // The test drains the pool and delivers posted events so that a preview finished on the worker
    // has landed before it is read.
    FilterViewController::previewPool().waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown().devicePixelRatio(), 2.0);
    EXPECT_EQ(shown().deviceIndependentSize(), QSizeF(560, 310));
}

// Mono previews first. Then the failing table makes Noir produce nothing, and both the shown image
// and the state must still be the Mono result.
TEST_F(FilterTool, AFailingFilterKeepsThePreviewAndState) {
    choose(FilterOption::mono);
    const QImage mono = shown();
    ScopedFilterTable failing(failingTable);
    choose(FilterOption::noir);
    EXPECT_EQ(shown(), mono);
    EXPECT_EQ(state.currentImage(), mono);
}

// A preview hides the bounding-box overlay. The counts stay at 2, so the entry pushed before it is
// neither removed nor joined by another.
TEST_F(FilterTool, TheBoxesOverlayIsLoweredBeforeAPreviewAndNoEntryGoes) {
    state.history().push(solid(160, 120, blue));  // an ordinary step: the boxes are never an entry
    state.setShowBoundingBox(true);
    choose(FilterOption::tonal);
    EXPECT_FALSE(state.showBoundingBox());
    EXPECT_EQ(files(), 2);
    EXPECT_EQ(state.imagesCount(), 2);
}

// Committing records the preview as a second history entry and sets the option back to original,
// so the next preview starts from that new entry.
TEST_F(FilterTool, CommitAddsThePreviewToTheHistoryAndResetsTheOption) {
    choose(FilterOption::mono);
    post(N::applyFilter);
    EXPECT_EQ(files(), 2);
    EXPECT_EQ(state.imagesCount(), 2);
    // The newest entry's colour is accepted if it is grey or within 4 of the preview's centre,
    // since either shows the Mono result was stored.
    EXPECT_TRUE(isGrey(newestColour()) || near(newestColour(), centre(shown()), 4));
    EXPECT_EQ(state.filterOption(), FilterOption::original);
}

// Saving shares the shown preview, not the photo, exactly once, and counts one generated image.
TEST_F(FilterTool, SaveSharesThePreview) {
    choose(FilterOption::fade);
    post(N::save);
    ASSERT_EQ(share.images.size(), 1);
    EXPECT_EQ(share.images.front(), shown());
    EXPECT_EQ(imageGenerated(), 1);
}

// A 1200 x 1000 photo previews on the pool. Right after the choice the tool reports a pending
// preview and still shows the photo. A second choice before the first lands replaces it, so only
// one change of the current image is seen.
TEST_F(FilterTool, LargePreviewsRunOffTheMainThreadAndOnlyTheNewestLands) {
    const QImage big = quadrants(1200, 1000);
    host = std::make_unique<FilterView>(big, state, services.get());
    scheduler.runPending();
    QImage landed;
    int changes = 0;
    QObject::connect(&state, &StateManager::currentImageChanged, host.get(), [&] { ++changes; });
    choose(FilterOption::noir);
    EXPECT_TRUE(tool()->previewPending());
    EXPECT_EQ(shown(), big);  // nothing yet: the main thread is free
    choose(FilterOption::sepiaTone);
    FilterViewController::previewPool().waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(tool()->previewPending());
    EXPECT_EQ(changes, 1);  // the Noir result was dropped
    // The landed image must equal the same filter run directly on the main thread, so the worker
    // uses the same table.
    EXPECT_EQ(shown(), *FilterService::filteredImage(big, FilterOption::sepiaTone));
    // A choice of the original while a filter is on its way wins too.
    choose(FilterOption::mono);
    // Choosing the original while Mono is still on the worker has to win. The Mono result arrives
    // later and must be dropped, leaving the photo shown.
    choose(FilterOption::original);
    FilterViewController::previewPool().waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown(), big);
}

// The view is destroyed while Mono is still on the pool. The state must keep the photo after the
// result is delivered.
TEST_F(FilterTool, AResultArrivingAfterTheToolIsGoneIsDropped) {
    const QImage big = quadrants(1200, 1000);
    host = std::make_unique<FilterView>(big, state, services.get());
    scheduler.runPending();
    choose(FilterOption::mono);
    host.reset();
    FilterViewController::previewPool().waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(state.currentImage(), big);
}

// ---- the bar ----

class FilterBar : public ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        // The haptics sink is shared across tests, so it is cleared to let each test count only
        // its own events.
        platform::HapticsSink::shared().clear();
        state.setOriginalSize(QSizeF(photo.size()));
    }
    // Builds the bar only when called, so each test decides whether an image is on show before the
    // bar exists.
    void showBar() {
        bar = std::make_unique<FilterBarView>(state, services.get());
        bar->resize(800, 120);
        bar->show();
        scheduler.runPending();
    }
    QImage photo = quadrants(160, 120);
    std::unique_ptr<FilterBarView> bar;
    // Owner object for observers added to the notification center in the tests.
    QObject counter;
};

// The tiles follow the enum's order, since tile i carries FilterOption(i). Exactly one tile starts
// selected, and it is the original.
TEST_F(FilterBar, ElevenTilesInOrderWithTheirCaptionsAndOneSelected) {
    state.document().show(photo);
    showBar();
    const QStringList captions{"Original", "Gaussian", "Noir",    "Fade",     "Instant",  "Mono",
                               "Sepia Tone", "Process", "Tonal", "Transfer", "Hexagonal"};
    ASSERT_EQ(bar->items().size(), captions.size());
    int selected = 0;
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(bar->items()[i]->caption(), captions[i]);
        EXPECT_EQ(bar->items()[i]->option(), FilterOption(i));
        selected += bar->items()[i]->isSelected();
    }
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(bar->items().front()->isSelected());
}

// Each tile equals FilterService's tile thumbnail of the current image. The 120-high photo needs
// no reduction, so the original tile is the photo itself.
TEST_F(FilterBar, TilesShowTheCurrentImageThroughTheirFilter) {
    state.document().show(photo);
    showBar();
    for (FilterBarItem* item : bar->items())
        EXPECT_EQ(item->thumbnail(), *FilterService::tileThumbnail(photo, item->option())) << item->caption().toStdString();
    EXPECT_EQ(bar->items()[0]->thumbnail(), photo);  // 120 high already: not reduced
}

// With no image the tiles are blank. Showing an image later does not fill them, even after pending
// work runs. Hiding and showing the bar again renders them.
TEST_F(FilterBar, WithoutAnImageTilesShowCaptionsOnlyUntilShownAgain) {
    showBar();
    for (FilterBarItem* item : bar->items()) EXPECT_TRUE(item->thumbnail().isNull());
    state.document().show(photo);
    scheduler.runPending();
    EXPECT_TRUE(bar->items()[2]->thumbnail().isNull());
    bar->hide();
    bar->show();
    scheduler.runPending();
    EXPECT_FALSE(bar->items()[2]->thumbnail().isNull());
}

// Changing the document's image leaves the tiles as they were. Only the loadFilterItemViews
// notification renders them again from the new current image.
TEST_F(FilterBar, OnlyLoadFilterItemViewsRendersAgain) {
    state.document().show(photo);
    showBar();
    const QImage before = bar->items()[3]->thumbnail();
    state.document().show(solid(160, 120, green));
    EXPECT_EQ(bar->items()[3]->thumbnail(), before);
    post(N::loadFilterItemViews);
    EXPECT_EQ(bar->items()[3]->thumbnail(), *FilterService::tileThumbnail(state.currentImage(), FilterOption::fade));
}

// With the failing table the Noir tile keeps its previous thumbnail instead of going blank. The
// original tile still follows the new image because it runs no filter.
TEST_F(FilterBar, AFailingFilterKeepsTheThumbnail) {
    state.document().show(photo);
    showBar();
    const QImage before = bar->items()[2]->thumbnail();
    ScopedFilterTable failing(failingTable);
    state.document().show(solid(160, 120, green));
    post(N::loadFilterItemViews);
    EXPECT_EQ(bar->items()[2]->thumbnail(), before);
    EXPECT_EQ(bar->items()[0]->thumbnail(), state.currentImage());  // the original needs no filter
}

TEST_F(FilterBar, ATapSetsTheOptionPlaysAHapticAndPostsFilter) {
    state.document().show(photo);
    showBar();
    int posts = 0;
    center.addObserver(&counter, N::filter, [&posts](const auto&) { ++posts; });
    // Tile 6 is Sepia Tone, and tapping it twice still counts both times, then the original
    // follows. So three taps give three posts and three soft haptic events.
    for (int i : {6, 6, 0}) {  // the selected tile again still counts
        QTest::mouseClick(bar->items()[i], Qt::LeftButton);
        EXPECT_EQ(state.filterOption(), FilterOption(i));
    }
    EXPECT_EQ(posts, 3);
    const auto events = platform::HapticsSink::shared().events();
    ASSERT_EQ(events.size(), 3);
    for (const auto& e : events) EXPECT_EQ(e.impact, platform::ImpactStyle::Soft);
}

// The tool is built before the bar. A tap on the bar's Mono tile must reach the tool through the
// notification center and show a grey preview that is also the state's current image.
TEST_F(FilterBar, ATapPreviewsInTheTool) {
    state.document().open(photo);
    FilterView host(photo, state, services.get());
    scheduler.runPending();
    showBar();
    QTest::mouseClick(bar->items()[5], Qt::LeftButton);  // Mono
    EXPECT_TRUE(isGrey(centre(host.filterController()->imageView()->image())));
    EXPECT_EQ(state.currentImage(), host.filterController()->imageView()->image());
}

}  // namespace
