/*
 * Drives the crop tool through its notifications and checks the image it shows, the size it
 * reports to the shared state and the history it leaves. The fixture builds a CropView over a 160
 * x 120 quadrant photo, shows it and advances the scheduler by CropViewController::setUpDelay,
 * because crop notifications posted before that delay are dropped. A preset is chosen by setting
 * the option on the state and then posting a crop notification. The custom option opens a
 * CropDialog, whose Done or Cancel button settles the result. Parameterised suites run each preset
 * on the photo, on a current image of another shape, and through cropToRatio on tall and wide
 * checkerboards.
 */
#include "ToolFixture.h"

#include "tools/ToolCommands.h"
#include "platform/CropArea.h"
#include "platform/CropDialog.h"
#include "platform/CropToolbar.h"
#include "tools/CropRatios.h"
#include "tools/CropView.h"
#include "tools/CropViewController.h"
#include "support/UndoSteps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lumaveil;
using namespace tooltest;
namespace N = ToolNotification;

// "16:9" reads as "16_9" in a test name.
std::string testName(const QString& text) {
    // Every byte that is not a letter or digit becomes an underscore, since gtest parameter names
    // allow only those. The cast to unsigned char keeps isalnum defined for bytes above 127.
    std::string name = text.toStdString();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Runs pending deleteLater requests at once, so a dialog closed by its button is really destroyed
// before a test checks presentedCropper() or a QPointer to it.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A 160 x 120 photo (4:3) picked, published and handed to a crop tool 400 x 600 wide, set up.
class CropTool : public ToolFixture {
protected:
    // Order matters: the document must hold the photo before the CropView is built over it, and
    // the scheduler must pass setUpDelay or the first crop notifications are ignored.
    void SetUp() override {
        ToolFixture::SetUp();
        state.setImageHeight(500);
        state.document().open(photo);
        state.document().show(photo);
        // Original size and current size both start at the photo's 160 x 120.
        state.setOriginalSize(QSizeF(photo.size()));
        state.setImageSize(QSizeF(photo.size()));
        host = std::make_unique<CropView>(photo, state, services.get());
        host->resize(400, 600);
        host->show();
        scheduler.advance(CropViewController::setUpDelay);
    }
    CropViewController* tool() { return host->cropController(); }
    QImage shown() { return tool()->imageView()->image(); }
    // The crop notification is posted by name only, so the option must already be in the state
    // when it arrives.
    void choose(CropOption option) {
        state.setCropOption(option);
        post(N::crop);
    }

    QImage photo = quadrants(160, 120);
    std::unique_ptr<CropView> host;
};

// The option and the size of the centred cut it should give on the 160 x 120 photo.
struct RatioCase {
    CropOption option;
    QSize size;
};

class CropPresets : public CropTool, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(CropPresets, CutTheCentreOfTheImageToTheRatio) {
    const RatioCase c = GetParam();
    // After this push the history holds two entries. The checks below show that the preset adds
    // none and that the crop still comes from the photo, not from this blue entry.
    state.history().push(solid(10, 10, blue));  // the history is left as it is
    choose(c.option);
    const QImage result = shown();
    ASSERT_EQ(result.size(), c.size);
    EXPECT_EQ(state.imageSize(), QSizeF(c.size));
    // Cut, not squeezed: the result is the photo's own pixels around its centre.
    const QPoint origin((photo.width() - c.size.width()) / 2, (photo.height() - c.size.height()) / 2);
    // Both sides are converted to RGB32 so that only the pixels are compared, not the image
    // format.
    EXPECT_EQ(result.convertToFormat(QImage::Format_RGB32), photo.copy(QRect(origin, c.size)));
    EXPECT_EQ(state.imagesCount(), 2);
    EXPECT_EQ(files(), 2);
    EXPECT_EQ(state.currentImage(), photo);
}

// A wide ratio keeps the width and a tall one keeps the height, with the cut side rounded up. For
// example, 16:9 gives 160 x 160 * 9 / 16 = 160 x 90, 9:16 gives 120 * 9 / 16 = 67.5, so 68 x 120,
// and 3:2 gives 106.67, so 160 x 107.
INSTANTIATE_TEST_SUITE_P(
    Ratios, CropPresets,
    ::testing::Values(RatioCase{CropOption::original, {160, 120}}, RatioCase{CropOption::oneOne, {120, 120}},
                      RatioCase{CropOption::fourFive, {96, 120}}, RatioCase{CropOption::fiveFour, {150, 120}},
                      RatioCase{CropOption::nineSixteen, {68, 120}}, RatioCase{CropOption::sixteenNine, {160, 90}},
                      RatioCase{CropOption::fourThree, {160, 120}}, RatioCase{CropOption::threeFour, {90, 120}},
                      RatioCase{CropOption::threeTwo, {160, 107}}, RatioCase{CropOption::twoThree, {80, 120}}),
    [](const auto& info) { return testName(rawValue(info.param.option)); });

// Each preset starts again from the picked photo. 16:9 after 1:1 gives 160 x 90, where cutting the
// 120 x 120 square would have given 120 x 68.
TEST_F(CropTool, PresetsDoNotStackAndOriginalBringsThePickedImageBack) {
    choose(CropOption::oneOne);
    choose(CropOption::sixteenNine);
    EXPECT_EQ(shown().size(), QSize(160, 90));
    choose(CropOption::original);
    EXPECT_EQ(shown(), photo);
    EXPECT_EQ(state.imageSize(), QSizeF(160, 120));
}

// 160 / 120 is exactly 4:3, so the result is pixel for pixel the photo.
TEST_F(CropTool, ARatioEqualToTheImagesOwnLeavesItUntouched) {
    choose(CropOption::fourThree);
    EXPECT_EQ(shown(), photo);
}

// The current image's size differs from originalSize, as if an earlier tool had reshaped it.
struct ShapeCase {
    const char* name;
    QSize current;
    QSizeF originalSize;
    CropOption option;
    QSize expected;
};

class CropAgainstItsOwnShape : public CropTool, public ::testing::WithParamInterface<ShapeCase> {};

// A tool used before may have given the current image another shape than the picked photo's.
TEST_P(CropAgainstItsOwnShape, ThePresetRatioComesOut) {
    // The ratio is applied to the shown image's own size. Tall 50 x 100 with 16:9 keeps the width
    // 50 and gives a height of 50 * 9 / 16 = 28.125, rounded up to 29. A zero original size does
    // not stop the crop.
    const ShapeCase c = GetParam();
    state.document().show(quadrants(c.current.width(), c.current.height()));
    state.setOriginalSize(c.originalSize);
    choose(c.option);
    EXPECT_EQ(shown().size(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CropAgainstItsOwnShape,
    ::testing::Values(ShapeCase{"wide image, square photo", {100, 50}, {100, 100}, CropOption::oneOne, {50, 50}},
                      ShapeCase{"tall image, wide photo", {50, 100}, {160, 120}, CropOption::oneOne, {50, 50}},
                      ShapeCase{"tall image, 16:9", {50, 100}, {160, 120}, CropOption::sixteenNine, {50, 29}},
                      ShapeCase{"zero original size", {100, 50}, {0, 0}, CropOption::oneOne, {50, 50}}),
    [](const auto& info) { return testName(QString::fromLatin1(info.param.name)); });

// A checkerboard of 8-pixel cells: any stretch shows as cells that are no longer 8 x 8.
QImage checkerboard(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, ((x / 8 + y / 8) % 2) ? 0xff000000 : 0xffffffff);
    return image;
}

// Lengths of the runs of one colour along a row, the cut-off first and last runs left out.
std::vector<int> innerRuns(const QImage& image, int y) {
    // Pixel 0 starts a run of 1. Each equal neighbour lengthens the last run and each change
    // starts a new one. With two runs or fewer, no whole inner run exists, so the result is empty.
    // For example, runs 5, 8, 8, 3 give {8, 8}.
    std::vector<int> runs{1};
    for (int x = 1; x < image.width(); ++x) {
        if (image.pixel(x, y) == image.pixel(x - 1, y)) ++runs.back();
        else runs.push_back(1);
    }
    if (runs.size() <= 2) return {};
    return {runs.begin() + 1, runs.end() - 1};
}

struct PresetShapeCase {
    CropOption option;
    QSize image;
};

// Uses a bare StateManager and no tool, so cropToRatio is tested on its own.
class PresetsOnAnyShape : public ::testing::TestWithParam<PresetShapeCase> {};

TEST_P(PresetsOnAnyShape, KeepTheCentreAndNeverDistort) {
    const PresetShapeCase c = GetParam();
    StateManager state;
    state.setCropOption(c.option);
    const QImage board = checkerboard(c.image.width(), c.image.height());
    const double ratio = cropRatio(c.option);
    const QImage result = cropToRatio(board, ratio, state).convertToFormat(QImage::Format_RGB32);

    // The largest rectangle of the ratio: one side whole, the other within a pixel of the ratio.
    ASSERT_TRUE(result.width() == board.width() || result.height() == board.height());
    EXPECT_LE(result.width(), board.width());
    EXPECT_LE(result.height(), board.height());
    // Rounding one side by up to a pixel moves the ratio by about 1 / that side. For example, 300
    // / 169 = 1.775 against 1.778, within 1 / 169.
    EXPECT_NEAR(double(result.width()) / result.height(), ratio, 1.0 / std::min(result.width(), result.height()));
    // Centred: equal margins, give or take the odd pixel.
    const QPoint origin((board.width() - result.width()) / 2, (board.height() - result.height()) / 2);
    EXPECT_EQ(result, board.copy(QRect(origin, result.size())));
    // The cells stay square: every whole cell along a row and a column is 8 pixels.
    for (int run : innerRuns(result, result.height() / 2)) EXPECT_EQ(run, 8);
    // A 90-degree turn makes the columns into rows, so the same row scan checks the vertical cell
    // runs.
    const QImage turned = result.transformed(QTransform().rotate(90));
    for (int run : innerRuns(turned, turned.height() / 2)) EXPECT_EQ(run, 8);
}

// The nine listed presets, each on a 300 x 900 and a 900 x 300 board, give 18 cases.
std::vector<PresetShapeCase> presetShapeCases() {
    std::vector<PresetShapeCase> cases;
    for (CropOption option : {CropOption::oneOne, CropOption::fourFive, CropOption::fiveFour, CropOption::nineSixteen,
                              CropOption::sixteenNine, CropOption::fourThree, CropOption::threeFour,
                              CropOption::threeTwo, CropOption::twoThree})
        for (QSize image : {QSize(300, 900), QSize(900, 300)}) cases.push_back({option, image});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(TallAndWide, PresetsOnAnyShape, ::testing::ValuesIn(presetShapeCases()),
                         [](const auto& info) {
                             // The _tall or _wide suffix keeps names unique, since each option
                             // appears on both shapes.
                             return testName(rawValue(info.param.option)) +
                                    (info.param.image.width() < info.param.image.height() ? "_tall" : "_wide");
                         });

// A null image gives back a null image instead of a crop.
TEST_F(CropTool, CropToRatioLeavesAnEmptyImageAlone) {
    state.setCropOption(CropOption::oneOne);
    EXPECT_TRUE(cropToRatio(QImage(), 1.0, state).isNull());
}

// Vertical centring is in the tool's full 600 height: (600 - 300) / 2 = 150. After the resize to
// 200, the height is 150 and the offset is (600 - 150) / 2 = 225.
TEST_F(CropTool, TheImageViewIsPlacedAtSetUpAndFollowsResizes) {
    // 160 x 120 in a 400 x 600 tool with a 500 high editor area: 400 x 300, centred.
    EXPECT_EQ(tool()->imageView()->geometry(), QRect(0, 150, 400, 300));
    EXPECT_TRUE(tool()->imageView()->isVisible());
    // A narrower window: the image keeps its aspect in the space there is, still centred.
    host->resize(200, 600);
    EXPECT_EQ(tool()->imageView()->geometry(), QRect(0, 225, 200, 150));
}

// With an empty current image, the crop leaves the shown photo, the five undo steps and the
// bounding-box flag as they were.
TEST_F(CropTool, NothingToCropFromDoesNothing) {
    state.document().show({});
    state.setShowBoundingBox(true);
    testsupport::holdUndoSteps(state, 5);
    choose(CropOption::oneOne);
    EXPECT_EQ(shown(), photo);
    EXPECT_EQ(state.imagesCount(), 5);
    EXPECT_TRUE(state.showBoundingBox());
}

class CropToolStart : public ToolFixture {};

// The tool records the photo as the one history entry at once. The crop posted at time 0 and the
// one at half the delay are both ignored, and only the one after the full delay cuts 120 x 120.
TEST_F(CropToolStart, CommandsBeforeTheSetUpAreLost) {
    const QImage photo = quadrants(160, 120);
    state.document().open(photo);
    state.setImageHeight(500);
    CropView host(photo, state, services.get());
    host.resize(400, 600);
    host.show();
    scheduler.runPending();
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(files(), 1);
    EXPECT_EQ(state.currentImage(), photo);  // the document shows what the tool took up

    state.setCropOption(CropOption::oneOne);
    post(N::crop);
    scheduler.advance(CropViewController::setUpDelay / 2);
    post(N::crop);
    EXPECT_EQ(host.cropController()->imageView()->image(), photo);
    scheduler.advance(CropViewController::setUpDelay / 2);
    post(N::crop);
    EXPECT_EQ(host.cropController()->imageView()->image().size(), QSize(120, 120));
}

// With no editor height and no image, the image view fills the whole 300 x 200 tool and stays
// hidden.
TEST_F(CropToolStart, AToolWithoutAnImageSetsUpWithoutDividing) {
    state.setImageHeight(0);
    CropViewController tool(state, services.get());
    tool.resize(300, 200);
    tool.show();
    scheduler.advance(CropViewController::setUpDelay);
    EXPECT_EQ(tool.imageView()->geometry(), QRect(0, 0, 300, 200));
    EXPECT_FALSE(tool.imageView()->isVisible());
}

// The cropper gets the current photo and reports back to the tool as its delegate.
TEST_F(CropTool, CustomOpensTheCropperOverTheCurrentImage) {
    choose(CropOption::custom);
    platform::CropDialog* cropper = tool()->presentedCropper();
    ASSERT_NE(cropper, nullptr);
    EXPECT_EQ(cropper->image(), photo);
    EXPECT_TRUE(cropper->isVisible());
    EXPECT_EQ(cropper->delegate(), tool());
}

// The rectangle (80, 60, 80, 60) is the bottom-right quarter. Done shows the cut and sets
// imageSize, but the history keeps one entry and the current image stays the photo. The later 1:1
// therefore cuts 120 x 120 from the 160 x 120 photo, not from the 80 x 60 cut.
TEST_F(CropTool, AFreeCropIsShownAndSizedButNotKept) {
    choose(CropOption::custom);
    platform::CropDialog* cropper = tool()->presentedCropper();
    ASSERT_NE(cropper, nullptr);
    cropper->cropArea()->setCropRect(QRectF(80, 60, 80, 60));  // the yellow quadrant
    QTest::mouseClick(cropper->toolbar()->doneButton(), Qt::LeftButton);
    flushDeletes();
    EXPECT_EQ(tool()->presentedCropper(), nullptr);
    EXPECT_EQ(shown().size(), QSize(80, 60));
    EXPECT_TRUE(near(centre(shown()), yellow));
    EXPECT_EQ(state.imageSize(), QSizeF(80, 60));
    EXPECT_EQ(state.currentImage(), photo);
    EXPECT_EQ(files(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
    // A later preset starts again from the current image.
    choose(CropOption::oneOne);
    EXPECT_EQ(shown().size(), QSize(120, 120));
}

// Cancel keeps the earlier 1:1 result of 120 x 120, both on screen and in imageSize, and writes no
// file.
TEST_F(CropTool, CancellingTheCropperChangesNothing) {
    choose(CropOption::oneOne);
    choose(CropOption::custom);
    platform::CropDialog* cropper = tool()->presentedCropper();
    ASSERT_NE(cropper, nullptr);
    cropper->cropArea()->setCropRect(QRectF(0, 0, 40, 40));
    QTest::mouseClick(cropper->toolbar()->cancelButton(), Qt::LeftButton);
    flushDeletes();
    EXPECT_EQ(tool()->presentedCropper(), nullptr);
    EXPECT_EQ(shown().size(), QSize(120, 120));
    EXPECT_EQ(state.imageSize(), QSizeF(120, 120));
    EXPECT_EQ(files(), 1);
}

// The shared image is the 160 x 90 cut, and one generated image is counted.
TEST_F(CropTool, SaveSharesTheCutImageShown) {
    choose(CropOption::sixteenNine);
    post(N::save);
    ASSERT_EQ(share.images.size(), 1);
    EXPECT_EQ(share.images.front().size(), QSize(160, 90));
    EXPECT_EQ(imageGenerated(), 1);
}

// applyCrop writes the shown cut as a second history entry, makes it current and puts the option
// back to original.
TEST_F(CropTool, CommitKeepsTheShownCropAndResetsTheOption) {
    choose(CropOption::oneOne);
    post(N::applyCrop);
    EXPECT_EQ(files(), 2);
    EXPECT_EQ(state.imagesCount(), 2);
    EXPECT_EQ(state.cropOption(), CropOption::original);
    EXPECT_EQ(state.currentImage().size(), QSize(120, 120));
    EXPECT_EQ(state.imageSize(), QSizeF(120, 120));
}

// With only the photo in the history, undo just drops the preset and shows the photo again. The
// history stays at one entry.
TEST_F(CropTool, UndoWithOneEntryShowsTheOriginalAgain) {
    choose(CropOption::oneOne);
    post(N::undo);
    EXPECT_EQ(shown(), photo);
    EXPECT_EQ(files(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
}

// Erase drops the committed crop and leaves the photo as the single file.
TEST_F(CropTool, EraseBringsBackThePhotoAsTheOnlyEntry) {
    choose(CropOption::oneOne);
    post(N::applyCrop);
    post(N::erase);
    EXPECT_EQ(shown(), photo);
    EXPECT_EQ(files(), 1);
    EXPECT_EQ(state.currentImage(), photo);
}

// Destroying the host also destroys its open cropper. Afterwards none of the five notifications
// has an effect: the eight steps stay and nothing is shared.
TEST_F(CropTool, AReleasedToolHearsNothingAndClosesItsCropper) {
    choose(CropOption::custom);
    QPointer<platform::CropDialog> cropper = tool()->presentedCropper();
    ASSERT_TRUE(cropper);
    host.reset();
    flushDeletes();
    EXPECT_TRUE(cropper.isNull());
    testsupport::holdUndoSteps(state, 8);
    for (const QString& name : {N::undo, N::save, N::erase, N::crop, N::applyCrop}) post(name);
    EXPECT_EQ(state.imagesCount(), 8);
    EXPECT_TRUE(share.images.isEmpty());
}

}  // namespace
