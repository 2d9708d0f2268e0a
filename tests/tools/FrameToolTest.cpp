/*
 * Tests device mock-ups from the renderer up to the bar. FilterService::renderDeviceFrame draws a
 * photo inside a device body whose shape comes from DeviceFrameGeometry, and the tests check the
 * result pixel by pixel for each device. FrameView's controller draws on FrameViewController's
 * pool, so waitForRender drains it and delivers the result before any check. The tool publishes
 * each mock-up as the current image without adding history. FrameBarView's tiles set the device
 * and post applyDeviceFrame, which the tool answers.
 */
#include "ToolFixture.h"

#include "tools/ToolCommands.h"
#include "platform/HapticsSink.h"
#include "tools/DeviceFrameGeometry.h"
#include "tools/FilterService.h"
#include "tools/FrameBarItem.h"
#include "tools/FrameBarView.h"
#include "tools/FrameView.h"
#include "tools/FrameViewController.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace lumaveil;
using namespace tooltest;
namespace N = ToolNotification;

// Reads the alpha at a point rounded to the nearest pixel.
int alphaAt(const QImage& image, QPointF p) { return qAlpha(image.pixel(p.toPoint())); }
QColor colourAt(const QImage& image, QPointF p) {
    // Converts to ARGB32 first so the colour read does not depend on the renderer's storage
    // format.
    return QColor::fromRgba(image.convertToFormat(QImage::Format_ARGB32).pixel(p.toPoint()));
}

// ---- the renderer: a pixel table per device, with a flat magenta photo ----

struct FrameCase {
    DeviceFrameOption option;
    int width;  // pixels at H = 2400, rounded up
    QColor bezel;
    QColor outline;
};

class DeviceFrame : public ::testing::TestWithParam<FrameCase> {
protected:
    const QColor photoColour{200, 0, 200};
    // A flat 300 x 600 magenta photo drawn at a height of 2400, so any pixel that is not magenta
    // comes from the frame.
    QImage render() { return FilterService::renderDeviceFrame(solid(300, 600, photoColour), GetParam().option, 2400); }
};

TEST_P(DeviceFrame, BezelCornerScreenAndShadow) {
    const FrameCase c = GetParam();
    const DeviceFrameGeometry g(c.option, 2400);
    const QImage out = render();
    ASSERT_EQ(out.size(), QSize(c.width, 2400));
    EXPECT_EQ(out.devicePixelRatio(), 1.0);
    const QRectF body = g.body(), screen = g.screen();

    // Transparent outside the body and its shadow.
    EXPECT_EQ(alphaAt(out, {1, 1}), 0);
    // Near both top corners of the image lies transparent surround, outside the body and its
    // shadow.
    EXPECT_EQ(alphaAt(out, {out.width() - 2.0, 1}), 0);
    // The body's corner is rounded away: its very corner pixel is not opaque.
    EXPECT_LT(alphaAt(out, body.topLeft() + QPointF(1, 1)), 255);
    // The bezel, halfway between the body's edge and the screen's, is the option's colour.
    const QPointF leftBezel((body.left() + screen.left()) / 2 + 1, body.center().y());
    // The +1 moves the sample off the exact midpoint so it lands inside the bezel instead of on a
    // pixel boundary.
    EXPECT_TRUE(near(colourAt(out, leftBezel), c.bezel, 1)) << colourAt(out, leftBezel).name().toStdString();
    // The outline straddles the body's edge.
    EXPECT_TRUE(near(colourAt(out, QPointF(body.left() + 0.5, body.center().y())), c.outline, 8));
    // The screen shows the photo; its corner shows the bezel, not the photo.
    EXPECT_TRUE(near(colourAt(out, screen.center() + QPointF(0, screen.height() / 4)), photoColour, 2));
    // Two pixels inside the screen's corner show the bezel, so the screen's corner is rounded and
    // the photo is cut there.
    EXPECT_TRUE(near(colourAt(out, screen.topLeft() + QPointF(2, 2)), c.bezel, 2));
    // The shadow falls below: under the body there is some, above it less.
    const int below = alphaAt(out, QPointF(body.center().x(), body.bottom() + 0.03 * body.height()));
    const int above = alphaAt(out, QPointF(body.center().x(), body.top() - 0.03 * body.height()));
    EXPECT_GT(below, 0);
    EXPECT_GT(below, above);
    // The limit of 90 comes from 0.35 * 255 = 89.25, so the shadow never exceeds black at 0.35
    // opacity.
    EXPECT_LE(below, 90);  // black at 0.35 at most
    // A red value below 5 shows the shadow is plain dark and picks up no tint from the magenta
    // photo.
    EXPECT_LT(qRed(out.pixel(QPointF(body.center().x(), body.bottom() + 0.03 * body.height()).toPoint())), 5);
}

// Widths: 1.18 x 0.88 x 2400 x (6/13, 0.5625, 0.75) = 1150.2, 1401.8, 1869.1.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceFrame,
    ::testing::Values(FrameCase{DeviceFrameOption::iphoneBlack, 1151, QColor(20, 20, 20), QColor(64, 64, 64)},
                      FrameCase{DeviceFrameOption::iphoneWhite, 1151, QColor(235, 235, 235), QColor(191, 191, 191)},
                      FrameCase{DeviceFrameOption::iphoneTitanium, 1151, QColor(158, 161, 166), QColor(115, 115, 115)},
                      FrameCase{DeviceFrameOption::iphoneClassic, 1402, QColor(31, 31, 31), QColor(64, 64, 64)},
                      FrameCase{DeviceFrameOption::ipad, 1870, QColor(26, 26, 26), QColor(64, 64, 64)}),
    [](const auto& info) { return rawValue(info.param.option).toStdString(); });

// The island sits near the top of the screen, drawn over the photo in black. The indicator near
// the bottom blends with the photo.
TEST(DeviceFrameDetails, IslandAndIndicatorRingAndCameraDots) {
    const QImage photo = solid(300, 600, QColor(200, 0, 200));
    {
        const DeviceFrameGeometry g(DeviceFrameOption::iphoneWhite, 2400);
        const QImage out = FilterService::renderDeviceFrame(photo, DeviceFrameOption::iphoneWhite, 2400);
        const QRectF s = g.screen();
        const QPointF island(s.center().x(), s.top() + 0.018 * s.height() + 0.0425 * s.width());
        EXPECT_TRUE(near(colourAt(out, island), Qt::black, 1));  // over the photo
        const QPointF indicator(s.center().x(), s.bottom() - 0.025 * s.height() + 0.006 * s.width());
        // White at 0.35 over magenta: 200 + 0.35 (255 - 200), 0.35 x 255.
        EXPECT_TRUE(near(colourAt(out, indicator), QColor(219, 89, 219), 3));
    }
    {
        const DeviceFrameGeometry g(DeviceFrameOption::iphoneClassic, 2400);
        const QImage out = FilterService::renderDeviceFrame(photo, DeviceFrameOption::iphoneClassic, 2400);
        const QRectF b = g.body();
        const QPointF button(b.center().x(), b.bottom() - 0.075 * b.height());
        // On the Classic body the button's centre shows the bezel colour and a point 8% of the
        // body's width to its side shows the ring. The camera above has its own colour.
        EXPECT_TRUE(near(colourAt(out, button), QColor(31, 31, 31), 1));  // a ring: bezel in the middle
        EXPECT_TRUE(near(colourAt(out, button + QPointF(0.08 * b.width(), 0)), QColor(64, 64, 64), 3));
        const QPointF camera(b.center().x(), b.top() + 0.045 * b.height() + 0.015 * b.width());
        EXPECT_TRUE(near(colourAt(out, camera), QColor(51, 51, 51), 1));
    }
    {
        const DeviceFrameGeometry g(DeviceFrameOption::ipad, 2400);
        const QImage out = FilterService::renderDeviceFrame(photo, DeviceFrameOption::ipad, 2400);
        // On the iPad the camera sits halfway between the top of the body and the top of the
        // screen.
        const QPointF camera(g.body().center().x(), (g.body().top() + g.screen().top()) / 2);
        EXPECT_TRUE(near(colourAt(out, camera), QColor(64, 64, 64), 1));
    }
}

TEST(DeviceFrameCover, TheImageCoversTheScreenAndLosesItsOverflow) {
    const DeviceFrameGeometry g(DeviceFrameOption::iphoneBlack, 2400);
    const QRectF s = g.screen();
    const QPointF leftEdge(s.left() + 3, s.center().y()), rightEdge(s.right() - 3, s.center().y());
    // A 2:1 photo: only the middle third fits across.
    QImage out = FilterService::renderDeviceFrame(thirds(600, 300), DeviceFrameOption::iphoneBlack, 2400);
    EXPECT_TRUE(near(colourAt(out, leftEdge), green, 2));
    EXPECT_TRUE(near(colourAt(out, rightEdge), green, 2));
    // A photo of exactly the screen's proportion shows whole.
    const int h = 1000;
    // A width of round(1000 * 0.439) makes the photo the screen's own shape. Then the left third,
    // red, and the right third, blue, reach the edges.
    out = FilterService::renderDeviceFrame(thirds(int(std::lround(h * s.width() / s.height())), h),
                                           DeviceFrameOption::iphoneBlack, 2400);
    EXPECT_TRUE(near(colourAt(out, leftEdge), red, 2));
    EXPECT_TRUE(near(colourAt(out, rightEdge), blue, 2));
    EXPECT_NEAR(s.width() / s.height(), 0.439, 0.001);
}

// A zero height is treated as 1, so the cover is still finite and as tall as the screen. A null
// image and a zero-height image both still produce a frame.
TEST(DeviceFrameCover, CoverRectsNeverDivideByZero) {
    const DeviceFrameGeometry g(DeviceFrameOption::ipad, 2400);
    const QRectF flat = g.coverRect(QSizeF(300, 0));  // height counts as 1
    EXPECT_TRUE(std::isfinite(flat.width()) && std::isfinite(flat.height()));
    EXPECT_EQ(flat.height(), g.screen().height());
    EXPECT_FALSE(FilterService::renderDeviceFrame(QImage(), DeviceFrameOption::ipad, 2400).isNull());
    EXPECT_FALSE(FilterService::renderDeviceFrame(QImage(300, 0, QImage::Format_RGB32), DeviceFrameOption::ipad, 100).isNull());
}

TEST(DeviceFrameThumbnail, FullHeightCentredAndCutWhenWide) {
    // A 72 x 110 box at scale 2 gives 144 x 220 pixels. The phone is narrower than the box, so
    // column 0 is transparent and the light-grey screen sits in the middle.
    const QImage phone = FilterService::frameThumbnail(DeviceFrameOption::iphoneBlack, 72, 110, 2.0);
    EXPECT_EQ(phone.size(), QSize(144, 220));
    EXPECT_EQ(phone.devicePixelRatio(), 2.0);
    EXPECT_EQ(qAlpha(phone.pixel(0, 110)), 0);  // room at the sides
    // The light-grey screen in the middle.
    EXPECT_TRUE(near(QColor::fromRgba(phone.pixel(72, 110)), QColor(217, 217, 217), 2));
    // The tablet fills the box's full height but is wider than the box, so it is cut at the sides
    // and column 0 is not transparent.
    const QImage tablet = FilterService::frameThumbnail(DeviceFrameOption::ipad, 72, 110, 1.0);
    EXPECT_EQ(tablet.size(), QSize(72, 110));
    EXPECT_GT(qAlpha(tablet.pixel(0, 55)), 0);  // cut at the sides
    // The pixel equals an opaque qRgb of the same channels, so the alpha of 40 does not appear in
    // the result.
    EXPECT_EQ(FilterService::solidImage(QColor(10, 20, 30, 40), QSize(3, 2)).pixel(2, 1), qRgb(10, 20, 30));
}

// ---- the tool ----

// Mock-ups are drawn on a worker: let it finish and deliver.
void waitForRender() {
    FrameViewController::renderPool().waitForDone();
    QCoreApplication::sendPostedEvents();
}

class FrameTool : public ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        // Three saved undo images give a file count of 3. The tests expect that count unchanged,
        // so the tool adds and removes no files.
        for (int i = 0; i < 3; ++i) lumaveil::ImageSaver().saveUndoImage(solid(10, 10, blue));  // left alone by the tool
        state.setImageHeight(500);
        host = std::make_unique<FrameView>(photo, state, services.get());
        host->resize(400, 600);
        host->show();
        scheduler.runPending();
        // The first mock-up is drawn on the pool, so SetUp waits for it. That way every test
        // starts with it shown.
        waitForRender();
    }
    void TearDown() override {
        // Destroys the view before draining the pool, so a mock-up still being drawn finishes with
        // no tool to receive it.
        host.reset();
        waitForRender();
        ToolFixture::TearDown();
    }
    FrameViewController* tool() { return host->frameController(); }
    // Sets the device, posts the notification that applies it, then waits until the new mock-up
    // has landed.
    void apply(DeviceFrameOption option) {
        state.setDeviceFrameOption(option);
        post(N::applyDeviceFrame);
        waitForRender();
    }
    QImage shown() { return tool()->imageView()->image(); }

    QImage photo = quadrants(300, 600);
    std::unique_ptr<FrameView> host;
};

TEST_F(FrameTool, StartsOnThePhotoInTheChosenDeviceWithoutTouchingTheHistory) {
    // 1151 is the iPhone Black width at a height of 2400, so the tool starts on that device and
    // publishes the mock-up as the current image.
    EXPECT_EQ(shown().width(), 1151);
    EXPECT_EQ(state.currentImage(), shown());
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(files(), 3);
    EXPECT_EQ(shown(), FilterService::renderDeviceFrame(photo, DeviceFrameOption::iphoneBlack, 2400));
}

// Applying the same device twice still renders and shows it. Neither render touches the history
// count or the files.
TEST_F(FrameTool, ApplyRendersTheChosenDeviceAgain) {
    apply(DeviceFrameOption::iphoneClassic);
    EXPECT_EQ(shown().width(), 1402);
    EXPECT_EQ(state.currentImage(), shown());
    apply(DeviceFrameOption::iphoneClassic);  // the same device again
    EXPECT_EQ(shown().width(), 1402);
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(files(), 3);
}

// The iPad render is still pending and the iPhone mock-up stays shown. Applying Classic before the
// iPad result lands replaces it, so only one change arrives and it is 1402 wide.
TEST_F(FrameTool, RendersOffTheMainThreadAndOnlyTheNewestChoiceLands) {
    int changes = 0;
    QObject::connect(&state, &StateManager::currentImageChanged, host.get(), [&] { ++changes; });
    state.setDeviceFrameOption(DeviceFrameOption::ipad);
    post(N::applyDeviceFrame);
    EXPECT_TRUE(tool()->renderPending());
    EXPECT_EQ(shown().width(), 1151);  // still the last one: nothing waited for the drawing
    apply(DeviceFrameOption::iphoneClassic);
    EXPECT_FALSE(tool()->renderPending());
    EXPECT_EQ(changes, 1);  // the tablet was dropped
    EXPECT_EQ(shown().width(), 1402);
}

// The view is destroyed while the iPad render is pending. The state must keep the mock-up it had.
TEST_F(FrameTool, AMockUpArrivingAfterTheToolIsGoneIsDropped) {
    const QImage before = state.currentImage();
    state.setDeviceFrameOption(DeviceFrameOption::ipad);
    post(N::applyDeviceFrame);
    host.reset();
    waitForRender();
    EXPECT_EQ(state.currentImage(), before);
}

// Erasing shows the bare photo at once. Once the render lands, the device is back to iPhone Black
// and its mock-up is shown, with the files unchanged.
TEST_F(FrameTool, EraseGoesBackToTheFirstDevice) {
    apply(DeviceFrameOption::iphoneClassic);
    post(N::erase);
    EXPECT_EQ(state.currentImage(), photo);  // the photo itself until the mock-up is drawn
    waitForRender();
    EXPECT_EQ(state.deviceFrameOption(), DeviceFrameOption::iphoneBlack);
    EXPECT_EQ(shown(), FilterService::renderDeviceFrame(photo, DeviceFrameOption::iphoneBlack, 2400));
    EXPECT_EQ(files(), 3);
}

// The shared image is the shown mock-up, and its corner pixel keeps alpha 0 instead of being
// flattened onto a background.
TEST_F(FrameTool, SaveSharesTheMockUpWithItsTransparentSurround) {
    post(N::save);
    ASSERT_EQ(share.images.size(), 1);
    EXPECT_EQ(share.images.front(), shown());
    EXPECT_EQ(qAlpha(share.images.front().pixel(0, 0)), 0);
}

struct LayoutCase {
    double imageHeight;
    QRect frame;
};

class FrameLayout : public FrameTool, public ::testing::WithParamInterface<LayoutCase> {};

// Resizing to 601 and back forces a resize event after the height changes, since a resize to the
// same size sends none. A height of 500 centres the view at (600 - 500) / 2 = 50. A height of 0 or
// 900 gives the full 600.
TEST_P(FrameLayout, TheImageViewTakesTheWidthAndTheEditorHeight) {
    state.setImageHeight(GetParam().imageHeight);
    host->resize(400, 601);
    host->resize(400, 600);
    EXPECT_EQ(tool()->imageView()->geometry(), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Heights, FrameLayout,
                         ::testing::Values(LayoutCase{0, QRect(0, 0, 400, 600)}, LayoutCase{500, QRect(0, 50, 400, 500)},
                                           LayoutCase{900, QRect(0, 0, 400, 600)}));

// ---- the bar ----

class FrameBar : public ToolFixture {
protected:
    // The bar is built with only the state and notification center, and no pending work is run.
    // Its thumbnails must therefore exist right after construction.
    void SetUp() override {
        ToolFixture::SetUp();
        platform::HapticsSink::shared().clear();
        bar = std::make_unique<FrameBarView>(state, center);
        bar->resize(600, 160);
        bar->show();
    }
    std::unique_ptr<FrameBarView> bar;
    QObject counter;
};

// Tile i carries DeviceFrameOption(i), only the first starts selected, and every tile has a
// thumbnail.
TEST_F(FrameBar, FiveTilesInOrderWithTheirCaptions) {
    const QStringList captions{"iPhone", "iPhone Light", "Titanium", "Classic", "iPad"};
    ASSERT_EQ(bar->items().size(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(bar->items()[i]->caption(), captions[i]);
        EXPECT_EQ(bar->items()[i]->option(), DeviceFrameOption(i));
        EXPECT_EQ(bar->items()[i]->isSelected(), i == 0);
        EXPECT_FALSE(bar->items()[i]->thumbnail().isNull());
    }
}

// Taps on tiles 4, 4 and 1 give three posts and three haptic events, counting the repeated tile.
// The selection moves to the last tile tapped.
TEST_F(FrameBar, ATapSetsTheDevicePlaysAHapticAndPostsApplyDeviceFrame) {
    int posts = 0;
    center.addObserver(&counter, N::applyDeviceFrame, [&posts](const auto&) { ++posts; });
    for (int i : {4, 4, 1}) {
        QTest::mouseClick(bar->items()[i], Qt::LeftButton);
        EXPECT_EQ(state.deviceFrameOption(), DeviceFrameOption(i));
    }
    EXPECT_EQ(posts, 3);
    EXPECT_EQ(platform::HapticsSink::shared().events().size(), 3);
    EXPECT_TRUE(bar->items()[1]->isSelected());
}

// A tap on the iPad tile reaches the tool through the notification center. The 1870-wide result
// lands without adding a history entry.
TEST_F(FrameBar, ATapRendersInTheTool) {
    FrameView host(quadrants(300, 600), state, services.get());
    scheduler.runPending();
    QTest::mouseClick(bar->items()[4], Qt::LeftButton);
    waitForRender();
    EXPECT_EQ(host.frameController()->imageView()->image().width(), 1870);
    EXPECT_EQ(state.imagesCount(), 1);
}

}  // namespace
