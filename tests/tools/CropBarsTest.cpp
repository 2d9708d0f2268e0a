/*
 * Tests the crop bars: the preset tiles of CropOptionsView, each CropItemView's preview shape and
 * content, and the tap that stores a preset, plays a soft haptic and posts crop. It also covers
 * the top bar's width and height labels and the custom preset opening a free cropper. Previews
 * appear only once the document shows a current image. Their shape follows the state's image size
 * and the preset's ratio, at a height of 60. The tile helper returns the bar's tile for a preset,
 * or null when none matches.
 */
#include "BarsFixture.h"

#include "tools/CropItemView.h"
#include "tools/CropOptionsView.h"
#include "tools/CropRatios.h"
#include "tools/CropTopOptionsView.h"
#include "tools/CropView.h"
#include "tools/CropViewController.h"

#include <QLabel>
#include <QPainter>

#include <memory>

using namespace lumaveil;
using namespace tooltest;

namespace {

class CropBarsTest : public BarsFixture {
protected:
    CropItemView* tile(CropOptionsView* bar, CropOption option) {
        for (auto* t : bar->tiles())
            if (t->option() == option) return t;
        return nullptr;
    }
};

TEST_F(CropBarsTest, CaptionsReadLeftToRightInPresetOrder) {
    auto* bar = show(new CropOptionsView(state, center), 900);
    QStringList captions;
    int lastRight = -1;
    for (auto* t : bar->tiles()) {
        captions << t->caption();
        // Each tile must start right of the previous tile's right edge, so tiles neither overlap
        // nor change order.
        EXPECT_GT(t->geometry().left(), lastRight);
        lastRight = t->geometry().right();
    }
    EXPECT_EQ(captions, QStringList({"Original", "Custom", "Square", "4:5", "5:4", "9:16", "16:9", "4:3", "3:4", "3:2",
                                     "2:3"}));
}

TEST_F(CropBarsTest, WithoutACurrentImageEveryTileShowsOnlyItsCaption) {
    auto* bar = show(new CropOptionsView(state, center), 900);
    for (auto* t : bar->tiles()) {
        EXPECT_FALSE(t->hasPreview());
        EXPECT_TRUE(t->previewRect().isEmpty());
        // Without a preview, a tile is only as tall as one line of its font.
        EXPECT_EQ(t->height(), t->fontMetrics().height());
    }
    // A current image brings the previews in.
    state.setImageSize(QSizeF(200, 100));
    state.document().show(quadrants(200, 100));
    EXPECT_TRUE(bar->tiles()[0]->hasPreview());
    EXPECT_EQ(bar->tiles()[0]->previewRect().height(), 60);
}

// The image size the state reports, the preset, and the expected preview size.
struct PreviewCase {
    QSizeF imageSize;
    CropOption option;
    QSize preview;
};

class CropPreviewTest : public BarsFixture, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(CropPreviewTest, ThePreviewTakesThePresetsShapeSixtyPointsHigh) {
    const PreviewCase c = GetParam();
    state.setImageSize(c.imageSize);
    state.document().show(quadrants(160, 120));
    CropItemView* t = show(new CropItemView(c.option, state, center));
    EXPECT_EQ(t->previewRect().size(), c.preview);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CropPreviewTest,
    ::testing::Values(PreviewCase{QSizeF(200, 100), CropOption::original, QSize(120, 60)},
                      PreviewCase{QSizeF(200, 100), CropOption::custom, QSize(120, 60)},
                      PreviewCase{QSizeF(200, 100), CropOption::oneOne, QSize(60, 60)},
                      PreviewCase{QSizeF(200, 100), CropOption::fourFive, QSize(48, 60)},
                      PreviewCase{QSizeF(200, 100), CropOption::fiveFour, QSize(75, 60)},
                      PreviewCase{QSizeF(200, 100), CropOption::nineSixteen, QSize(34, 60)},
                      PreviewCase{QSizeF(200, 100), CropOption::sixteenNine, QSize(107, 60)},
                      PreviewCase{QSizeF(200, 100), CropOption::fourThree, QSize(80, 60)},
                      PreviewCase{QSizeF(200, 100), CropOption::threeFour, QSize(45, 60)},
                      PreviewCase{QSizeF(200, 100), CropOption::threeTwo, QSize(90, 60)},
                      PreviewCase{QSizeF(200, 100), CropOption::twoThree, QSize(40, 60)},
                      // A size without area must not divide by zero.
                      PreviewCase{QSizeF(0, 0), CropOption::original, QSize(60, 60)},
                      PreviewCase{QSizeF(300, 0), CropOption::custom, QSize(60, 60)}));

class CropPreviewContent : public BarsFixture, public ::testing::WithParamInterface<CropOption> {};

// Each preview shows the crop its preset gives: the same colours at the same places, not the whole
// picture squeezed into the preset's shape.
TEST_P(CropPreviewContent, ThePreviewShowsTheCropThePresetGives) {
    // The picture's size is also the state's image size, so the preset crops are taken from this
    // exact picture.
    const QImage picture = thirds(900, 300);  // a wide picture
    state.setImageSize(QSizeF(picture.size()));
    state.document().show(picture);
    CropItemView* t = show(new CropItemView(GetParam(), state, center));
    const QImage preview = t->preview();
    ASSERT_FALSE(preview.isNull());
    // Original and custom are compared with the whole picture; the other presets with centredCrop
    // at their ratio.
    const bool whole = GetParam() == CropOption::original || GetParam() == CropOption::custom;
    const QImage crop = whole ? picture : centredCrop(picture, cropRatio(GetParam()));
    // Samples at 4%, 50% and 96% across the middle row, with slack 40 to allow for scaling blur.
    for (const double at : {0.04, 0.5, 0.96}) {
        const QColor shown = preview.pixelColor(int(at * (preview.width() - 1)), preview.height() / 2);
        const QColor cut = crop.pixelColor(int(at * (crop.width() - 1)), crop.height() / 2);
        EXPECT_TRUE(looksLike(shown, cut, 40)) << at << ": " << shown.name().toStdString() << " vs "
                                               << cut.name().toStdString();
    }
    // And on screen: a square cut of the wide picture is all green.
    if (GetParam() == CropOption::oneOne) {
        const QRect r = t->previewRect();
        EXPECT_TRUE(looksLike(pixelAt(t, QPoint(r.left() + 4, r.center().y())), green, 40));
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, CropPreviewContent,
                         ::testing::Values(CropOption::original, CropOption::custom, CropOption::oneOne,
                                           CropOption::fourFive, CropOption::nineSixteen, CropOption::sixteenNine,
                                           CropOption::threeTwo));

TEST_F(CropBarsTest, ATapSelectsThePresetPlaysASoftHapticAndPostsCropEachTime) {
    state.setImageSize(QSizeF(160, 120));
    state.document().show(quadrants(160, 120));
    auto* bar = show(new CropOptionsView(state, center), 1200);
    // seen takes the cropOption at the moment the crop post arrives, which shows the preset was
    // stored before posting.
    CropOption seen = CropOption::original;
    center.addObserver(bar, ToolNotification::crop,
                       [&](const platform::Notification&) { seen = state.cropOption(); });

    tap(tile(bar, CropOption::oneOne));
    EXPECT_EQ(state.cropOption(), CropOption::oneOne);
    EXPECT_EQ(seen, CropOption::oneOne);  // stored before the post
    // Tapping the selected preset again still posts crop and plays a haptic: two taps give two
    // posts and two haptics, all of them soft impacts.
    tap(tile(bar, CropOption::oneOne));
    EXPECT_EQ(posts.names(), QStringList({ToolNotification::crop, ToolNotification::crop}));
    EXPECT_EQ(softImpacts(), 2);
    EXPECT_EQ(haptics(), 2);

    // The selected tile's frame and caption are yellow, the others' are not.
    const QColor yellow = quaystone::Color::systemYellow().toQColor();
    for (CropOption option : {CropOption::oneOne, CropOption::original}) {
        CropItemView* t = tile(bar, option);
        const QImage picture = t->grab().toImage();
        const QRect p = t->previewRect();
        // The frame's left edge, at the preview's vertical middle, is yellow only on the selected
        // tile.
        EXPECT_EQ(looksLike(picture.pixelColor(p.left(), p.center().y()), yellow, 20), option == CropOption::oneOne);
        // Inside the frame the image itself shows (the red top-left quadrant).
        EXPECT_TRUE(looksLike(picture.pixelColor(p.left() + 6, p.top() + 6), red, 20));
    }
}

// 1600.4 x 1199.6 shows rounded to whole points: W 1600 and H 1200. The width label sits in the
// right half, left of the height label. Both hide once the category changes away from crop.
TEST_F(CropBarsTest, TheTopBarShowsTheSizeInWholePointsWhileCropIsTheCategory) {
    state.setCategoryOption(CategoryOption::crop);
    state.setImageSize(QSizeF(1600.4, 1199.6));
    auto* bar = show(new CropTopOptionsView(state), 400);
    EXPECT_EQ(bar->widthLabel()->text(), QStringLiteral("W: 1600"));
    EXPECT_EQ(bar->heightLabel()->text(), QStringLiteral("H: 1200"));
    EXPECT_TRUE(bar->widthLabel()->isVisible());
    EXPECT_GT(bar->widthLabel()->mapTo(bar, QPoint()).x(), bar->width() / 2);
    EXPECT_LT(bar->widthLabel()->mapTo(bar, QPoint()).x(), bar->heightLabel()->mapTo(bar, QPoint()).x());

    // A zero size still shows, as 0, with the labels kept.
    state.setImageSize(QSizeF(0, 0));
    EXPECT_EQ(bar->widthLabel()->text(), QStringLiteral("W: 0"));
    EXPECT_EQ(bar->heightLabel()->text(), QStringLiteral("H: 0"));

    state.setCategoryOption(CategoryOption::annotate);
    EXPECT_FALSE(bar->widthLabel()->isVisible());
    EXPECT_FALSE(bar->heightLabel()->isVisible());
}

// The host is a real CropView whose own set-up delay has passed. The bar is a separate window, and
// the custom tap must still leave the host's crop controller presenting a cropper.
TEST_F(CropBarsTest, CustomOpensTheFreeCropperOfTheToolOnScreen) {
    const QImage photo = quadrants(160, 120);
    state.setImageHeight(300);
    state.document().open(photo);
    state.document().show(photo);
    state.setImageSize(QSizeF(photo.size()));
    auto host = std::make_unique<CropView>(photo, state, services.get());
    host->resize(400, 300);
    host->show();
    scheduler.advance(CropViewController::setUpDelay);
    auto* bar = show(new CropOptionsView(state, center), 1200);

    tap(tile(bar, CropOption::custom));
    EXPECT_EQ(state.cropOption(), CropOption::custom);
    EXPECT_NE(host->cropController()->presentedCropper(), nullptr);
}

}  // namespace
