/*
 * Drives the draw tool with mouse strokes on its pencil canvas and with undo, save and erase
 * notifications, and also checks what happens when the tool is destroyed. Each test checks the
 * canvas, the shown and merged images, and the history both as files on disk and as imagesCount in
 * the state. The fixture opens a white 1200 x 600 photo, shows a DrawView widened by
 * DrawViewController::paletteColumn and runs the scheduler's pending work so the tool is set up.
 * TearDown destroys the host first and then resets the picker source that some tests replace. A
 * parameterised suite checks that the canvas always lies on the image view's frame.
 */
#include "ToolFixture.h"

#include "tools/ToolCommands.h"
#include "tools/DrawView.h"
#include "tools/DrawViewController.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace lumaveil;
using namespace tooltest;
namespace N = ToolNotification;

const QColor ink(0, 0, 0);

// Dark on all three channels, which leaves room for antialiased pen edges.
bool inked(QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; }

// A 1200 x 600 photo in a tool 300 wide beside the palette's column and 400 high, with an editor area
// 500 high: the image view and the canvas are 300 x 150 at (0, 125), so a canvas point covers four
// image pixels.
class DrawTool : public ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        // The photo is only opened, not shown: the tool itself writes the first history entry, as
        // the first test checks.
        state.setImageHeight(500);
        state.document().open(photo);
        host = std::make_unique<DrawView>(photo, state, services.get());
        host->resize(300 + DrawViewController::paletteColumn, 400);
        host->show();
        scheduler.runPending();
    }
    void TearDown() override {
        host.reset();
        platform::ToolPicker::setSharedPickerSource({});
        ToolFixture::TearDown();
    }
    DrawViewController* tool() { return host->drawController(); }
    platform::PencilCanvas* canvas() { return tool()->canvasView(); }
    // A stroke from canvas point (30, 30) to (60, 30).
    void drawStroke() {
        QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(30, 30));
        QTest::mouseMove(canvas(), QPoint(45, 30));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(60, 30));
    }

    QImage photo = solid(1200, 600, white);
    std::unique_ptr<DrawView> host;
};

TEST_F(DrawTool, StartsWithThePhotoAsTheOnlyHistoryEntry) {
    EXPECT_EQ(files(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(state.currentImage(), photo);
    EXPECT_EQ(tool()->imageView()->geometry(), QRect(0, 125, 300, 150));
    EXPECT_EQ(canvas()->geometry(), QRect(0, 125, 300, 150));
    // The tool is registered with the notification centre exactly three times.
    EXPECT_EQ(center.observerCount(tool()), 3);
}

TEST_F(DrawTool, AStrokeShowsOnScreenAndInTheCurrentImage) {
    drawStroke();
    // On screen, over the white photo.
    const QImage screen = host->grab().toImage();
    // Canvas y 30 lies at y 125 + 30 in the host, on the line, while 30 points lower there is only
    // white photo.
    EXPECT_TRUE(inked(screen.pixelColor(45, 125 + 30)));
    EXPECT_FALSE(inked(screen.pixelColor(45, 125 + 60)));
    // One stroke: the badge reads 1 (count 2) while the history still holds one file.
    EXPECT_EQ(state.imagesCount(), 2);
    EXPECT_EQ(files(), 1);
    EXPECT_TRUE(inked(state.currentImage().pixelColor(180, 120)));
}

TEST_F(DrawTool, StrokesAreMergedFourTimesLargerAtTheSamePlace) {
    drawStroke();
    const QImage merged = tool()->mergedDrawingImage();
    ASSERT_EQ(merged.size(), QSize(1200, 600));
    // The 4-point pen line from (30, 30) to (60, 30) covers x 120..240 and y 112..128 in the image.
    EXPECT_TRUE(inked(merged.pixelColor(180, 120)));
    EXPECT_TRUE(inked(merged.pixelColor(180, 114)));
    EXPECT_TRUE(inked(merged.pixelColor(125, 120)));
    EXPECT_TRUE(inked(merged.pixelColor(235, 120)));
    EXPECT_FALSE(inked(merged.pixelColor(180, 106)));
    EXPECT_FALSE(inked(merged.pixelColor(180, 200)));
    EXPECT_FALSE(inked(merged.pixelColor(260, 120)));
}

// Undo first takes back the canvas's own stroke, so no history entry is removed.
TEST_F(DrawTool, UndoTakesBackTheStrokeAndLeavesTheHistory) {
    drawStroke();
    post(N::undo);
    EXPECT_TRUE(canvas()->drawing().isEmpty());
    EXPECT_EQ(files(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(state.currentImage(), photo);
}

TEST_F(DrawTool, UndoWithoutStrokesOrHistoryChangesNothing) {
    post(N::undo);
    EXPECT_EQ(files(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(tool()->imageView()->image(), photo);
}

// Two undos step back through the two written entries to the photo alone.
TEST_F(DrawTool, UndoAfterCommitsStepsBackThroughTheHistory) {
    drawStroke();
    post(N::save);  // commits the stroke: history [photo, inked]
    post(N::save);  // commits nothing new: history [photo, inked, inked]
    ASSERT_EQ(files(), 3);
    // A commit empties the canvas's own undo, so the stroke can't be taken back twice.
    EXPECT_FALSE(canvas()->undoManager().canUndo());
    post(N::undo);
    post(N::undo);
    EXPECT_EQ(files(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_FALSE(inked(tool()->imageView()->image().pixelColor(180, 120)));
}

// Erase also clears the uncommitted second stroke and leaves only the photo in the history.
TEST_F(DrawTool, EraseRestoresThePhotoAndShowsThePickerAgain) {
    drawStroke();
    post(N::save);
    drawStroke();
    state.setShowBoundingBox(true);
    post(N::erase);
    EXPECT_TRUE(canvas()->drawing().isEmpty());
    EXPECT_EQ(files(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(state.currentImage(), photo);
    EXPECT_EQ(tool()->imageView()->image(), photo);
    ASSERT_NE(tool()->toolPicker(), nullptr);
    EXPECT_TRUE(tool()->toolPicker()->isVisibleFor(canvas()));
    EXPECT_TRUE(state.showBoundingBox());  // the draw tool's erase leaves the flag alone
}

// After sharing, the picker stays hidden until the share sheet's pending callback runs with true.
// The canvas then takes focus again.
TEST_F(DrawTool, ShareCommitsSharesAndBringsThePickerBackWhenTheSheetCloses) {
    drawStroke();
    post(N::save);
    EXPECT_EQ(files(), 2);
    EXPECT_EQ(state.imagesCount(), 2);
    ASSERT_EQ(share.images.size(), 1);
    EXPECT_TRUE(inked(share.images.front().pixelColor(180, 120)));
    EXPECT_EQ(imageGenerated(), 1);
    EXPECT_FALSE(tool()->toolPicker()->isVisibleFor(canvas()));
    ASSERT_TRUE(share.pending);
    share.pending(true);
    EXPECT_TRUE(tool()->toolPicker()->isVisibleFor(canvas()));
    EXPECT_TRUE(canvas()->isFirstResponder());
}

// Save writes an entry and shares even with an empty canvas.
TEST_F(DrawTool, SharingWithNothingDrawnStillAddsAnEntry) {
    post(N::save);
    EXPECT_EQ(files(), 2);
    EXPECT_EQ(state.imagesCount(), 2);
    EXPECT_EQ(share.images.size(), 1);
}

// Destroying the host writes the pending stroke as a second file, and that file on disk is inked.
TEST_F(DrawTool, LeavingCommitsTheStrokesBeforeTheToolGoes) {
    drawStroke();
    host.reset();
    EXPECT_EQ(files(), 2);
    EXPECT_EQ(state.imagesCount(), 2);
    EXPECT_TRUE(inked(state.currentImage().pixelColor(180, 120)));
    EXPECT_TRUE(inked(lumaveil::ImageSaver().loadUndoImage(lumaveil::ImageSaver().listUndoImages().front()).pixelColor(180, 120)));
}

// With the undo images removed and the document emptied, destroying the host writes nothing.
TEST_F(DrawTool, LeavingAfterThePhotoIsDeletedBringsNothingBack) {
    drawStroke();
    // What "Delete this photo?" does before the host is dropped.
    lumaveil::ImageSaver().removeAllUndoImages();
    state.document().show({});
    state.document().open({});
    host.reset();
    EXPECT_EQ(files(), 0);
    EXPECT_TRUE(state.currentImage().isNull());
    EXPECT_EQ(state.imagesCount(), 0);
}

// The stroke belonged to the old photo, so the new history keeps its one blue entry.
TEST_F(DrawTool, LeavingAfterANewPhotoLeavesTheNewHistoryAlone) {
    drawStroke();
    const QImage next = solid(200, 100, blue);
    state.document().open(next);    // the new picture's history starts empty...
    state.history().resetTo(next);  // ...and its tool makes the first entry
    host.reset();
    EXPECT_EQ(files(), 1);
    EXPECT_TRUE(near(newestColour(), blue));
    EXPECT_EQ(state.currentImage(), next);
}

// With a source that returns no picker, the tool still lets the canvas draw. After the source is
// restored, updateController finds a picker, shows it and lets the canvas observe it.
TEST_F(DrawTool, WithoutAPickerTheCanvasKeepsItsToolAndThePickerIsSoughtAgain) {
    host.reset();
    platform::ToolPicker::setSharedPickerSource([](QWidget*) { return nullptr; });
    QWidget window;
    window.resize(300, 400);
    window.show();
    host = std::make_unique<DrawView>(photo, state, services.get(), &window);
    host->resize(300, 400);
    host->show();
    EXPECT_EQ(tool()->toolPicker(), nullptr);
    drawStroke();
    EXPECT_EQ(canvas()->drawing().strokes().size(), 1);

    platform::ToolPicker::setSharedPickerSource({});
    host->updateController();
    ASSERT_NE(tool()->toolPicker(), nullptr);
    EXPECT_TRUE(tool()->toolPicker()->isVisibleFor(canvas()));
    EXPECT_TRUE(tool()->toolPicker()->isObservedBy(canvas()));
    host.reset();
}

// The palette is part of the tool's window, in its own column beside the picture: it moves with the
// window and covers neither the picture nor anything outside the tool.
TEST_F(DrawTool, ThePaletteStandsInsideTheWindowBesideThePicture) {
    platform::ToolPicker* picker = tool()->toolPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(tool()->isPaletteDocked());
    EXPECT_FALSE(picker->isWindow());
    EXPECT_EQ(picker->window(), host->window());
    ASSERT_TRUE(picker->isVisible());
    const QRect palette(picker->mapTo(host.get(), QPoint(0, 0)), picker->size());
    const QRect picture(canvas()->mapTo(host.get(), QPoint(0, 0)), canvas()->size());
    EXPECT_TRUE(host->rect().contains(palette)) << palette.x() << "," << palette.y();
    EXPECT_FALSE(palette.intersects(picture));
    EXPECT_GE(palette.left(), picture.right());

    // A wider window: the picture grows, the palette keeps beside it.
    host->resize(700 + DrawViewController::paletteColumn, 400);
    const QRect widerPicture(canvas()->mapTo(host.get(), QPoint(0, 0)), canvas()->size());
    const QRect widerPalette(picker->mapTo(host.get(), QPoint(0, 0)), picker->size());
    EXPECT_EQ(widerPicture.size(), QSize(700, 350));
    EXPECT_FALSE(widerPalette.intersects(widerPicture));
    EXPECT_TRUE(host->rect().contains(widerPalette));
}

TEST_F(DrawTool, ThePickersToolIsWhatTheCanvasDraws) {
    ASSERT_NE(tool()->toolPicker(), nullptr);
    // A red 4-point pen chosen in the picker is what the next stroke draws with.
    tool()->toolPicker()->setSelectedTool(platform::PencilTool{platform::PencilTool::Kind::pen, QColor(255, 0, 0), 4});
    drawStroke();
    const QColor c = tool()->mergedDrawingImage().pixelColor(180, 120);
    EXPECT_TRUE(c.red() > 200 && c.green() < 60 && c.blue() < 60);
}

struct LayoutCase {
    const char* name;
    QSize image;
    qreal imageHeight;
    QRect frame;
};

class DrawLayout : public ToolFixture, public ::testing::WithParamInterface<LayoutCase> {};

// The canvas always lies exactly over the image view.
TEST_P(DrawLayout, CanvasAndImageShareOneFrame) {
    const LayoutCase c = GetParam();
    state.setImageHeight(c.imageHeight);
    DrawViewController tool(state, services.get());
    tool.resize(300, 400);
    tool.setDrawImage(c.image.isEmpty() ? QImage() : solid(c.image.width(), c.image.height(), white));
    tool.resize(300, 401);
    tool.resize(300, 400);
    EXPECT_EQ(tool.imageView()->geometry(), c.frame) << c.name;
    EXPECT_EQ(tool.canvasView()->geometry(), c.frame) << c.name;
    EXPECT_EQ(tool.canvasView()->contentSize(), QSizeF(c.frame.size())) << c.name;
}

// For capped_by_the_area, 600 x 1200 in an area 300 high gives 150 x 300 at ((300 - 150) / 2, (400
// - 300) / 2) = (75, 50). An area of 900 is taller than the 400 view, so the view caps it at 200 x
// 400. With no image, the frame is the whole view.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawLayout,
    ::testing::Values(LayoutCase{"capped_by_width", {1200, 600}, 500, {0, 125, 300, 150}},
                      LayoutCase{"capped_by_the_area", {600, 1200}, 300, {75, 50, 150, 300}},
                      // Without an editor height the view's own height counts; the width still caps it.
                      LayoutCase{"no_area_height", {1200, 600}, 0, {0, 125, 300, 150}},
                      LayoutCase{"area_taller_than_the_view", {600, 1200}, 900, {50, 0, 200, 400}},
                      LayoutCase{"no_image", {0, 0}, 500, {0, 0, 300, 400}}),
    [](const auto& info) { return std::string(info.param.name); });

class DrawToolEmpty : public ToolFixture {};

// A zero-sized canvas merges nothing, even with a stroke set, so the result is the plain image.
TEST_F(DrawToolEmpty, ACanvasWithoutAreaMergesNothing) {
    state.setImageHeight(500);
    DrawViewController tool(state, services.get());
    tool.resize(0, 0);
    tool.setDrawImage(solid(120, 60, white));
    ASSERT_TRUE(tool.canvasView()->size().isEmpty());
    platform::PencilStroke stroke{{}, {{{1, 1}, 1}, {{5, 5}, 1}}};
    tool.canvasView()->setDrawing(platform::PencilDrawing({stroke}));
    EXPECT_EQ(tool.mergedDrawingImage(), solid(120, 60, white));
}

}  // namespace
