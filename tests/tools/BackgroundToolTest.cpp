/*
 * Tests the background tool's controller: how it takes a picture, waits a fixed delay before
 * laying out, frames and shadows the picture, shows chosen gradients behind it, and how save, undo
 * and erase act on the shared history. The BackgroundTool fixture builds a fresh controller on the
 * fixture's state and services in SetUp, sized to viewSize but not shown. start hands over a
 * picture and shows the controller. startAndSetUp also advances the manual clock by the
 * controller's set-up delay, so layout has run. Commands are sent with post, and shared images are
 * read back from share.images.
 */
#include "ToolFixture.h"

#include "editor/ImageResizers.h"
#include "tools/ToolCommands.h"
#include "platform/ImageFilters.h"
#include "tools/BackgroundViewController.h"
#include "tools/GradientPictures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace lumaveil;
using namespace tooltest;
namespace N = ToolNotification;

// ShownPictureGetsAShadow expects the shadowed image to grow by 2 * margin each way, so a 100 x 80
// picture becomes 130 x 110.
constexpr int margin = 15;  // the shadow's blur margin for radius 5
// Serves as the controller's size and as the size gradients are scaled to in gradientAtViewSize,
// so the shown gradient must be exactly 300 x 600.
const QSize viewSize(300, 600);

// A background tool 300 x 600 with imageHeight 500, handed a picture and shown; set-up has not run yet.
class BackgroundTool : public ToolFixture {
protected:
    // imageHeight 500 is in the state before the controller is made; the framing cases set their
    // own value after this and before startAndSetUp.
    void SetUp() override {
        ToolFixture::SetUp();
        state.setImageHeight(500);
        tool = std::make_unique<BackgroundViewController>(state, services.get());
        tool->resize(viewSize);
    }
    // The named filters are restored first because one test removes the shadow filter, and later
    // tests would otherwise find it gone. The controller is then destroyed before the base fixture
    // tears down the state and services it was built with.
    void TearDown() override {
        platform::ImageFilters::restoreNamedFiltersForTesting();
        tool.reset();
        ToolFixture::TearDown();
    }
    // A null image is not handed over at all, so a test can start the controller with no picture
    // of its own.
    void start(const QImage& image) {
        if (!image.isNull()) tool->setBackgroundImage(image);
        tool->show();
    }
    // Advances the manual clock by exactly setUpDelay, the shortest wait after which the
    // controller reports itself laid out.
    void startAndSetUp(const QImage& image) {
        start(image);
        scheduler.advance(BackgroundViewController::setUpDelay);
    }
    QImage shown() const { return tool->imageView()->image(); }
    QImage background() const { return tool->backgroundImageView()->image(); }
    // The expected gradient is the named picture requested at the view size and then resized to
    // exactly that size, which is what addBackground should show.
    static QImage gradientAtViewSize(const QString& name) {
        return resizedToSize(GradientPictures::picture(name, viewSize), QSizeF(viewSize));
    }

    QImage photo = quadrants(160, 120);
    std::unique_ptr<BackgroundViewController> tool;
};

// Before any picture or set-up, the background view already holds gradient1 at GradientPictures'
// own size, with longerSide as its longer edge.
TEST_F(BackgroundTool, StartsWithTheFirstGradientAtItsOwnSize) {
    const QImage first = tool->backgroundImageView()->image();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(std::max(first.width(), first.height()), GradientPictures::longerSide);
    EXPECT_EQ(first, GradientPictures::picture(QStringLiteral("gradient1")));
}

// Handing over the picture alone gives one history entry and one file. Layout still waits for the
// set-up delay.
TEST_F(BackgroundTool, HandingThePictureShowsItAndStartsTheHistoryAtIt) {
    start(photo);
    EXPECT_EQ(tool->originalImage(), photo);
    EXPECT_EQ(shown(), photo);
    EXPECT_EQ(files(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_FALSE(tool->isLaidOut());
}

// The clock stops 0.01 short of the one-second delay, so the first addBackground and save change
// nothing. They are not replayed later either: after the second pair of posts, exactly one image
// has been shared.
TEST_F(BackgroundTool, CommandsWaitForTheSetUpOneSecondAfterLoading) {
    start(photo);
    state.document().show(photo);
    state.setBackgroundOption(BackgroundOption::gradient3);
    scheduler.advance(0.99);
    post(N::addBackground);
    post(N::save);
    EXPECT_FALSE(tool->isLaidOut());
    EXPECT_EQ(background(), GradientPictures::picture(QStringLiteral("gradient1")));
    EXPECT_TRUE(share.images.isEmpty());
    scheduler.advance(0.01);
    EXPECT_TRUE(tool->isLaidOut());
    post(N::addBackground);
    post(N::save);
    EXPECT_EQ(background(), gradientAtViewSize(QStringLiteral("gradient3")));
    EXPECT_EQ(share.images.size(), 1);
}

// The delayed set-up must find the controller gone and do nothing, and a save posted afterwards
// shares nothing.
TEST_F(BackgroundTool, AControllerGoneBeforeItsSetUpIsSkipped) {
    start(photo);
    tool.reset();
    scheduler.advance(BackgroundViewController::setUpDelay);
    post(N::save);
    EXPECT_TRUE(share.images.isEmpty());
}

// One framing case: the picture size, the editor image height, the expected frame size and the
// drawn picture size inside the frame. name labels the instantiated test.
struct FrameCase {
    const char* name;
    QSize picture;
    qreal imageHeight;
    QSize frame;
    QSizeF drawn;
};

class BackgroundFrames : public BackgroundTool, public ::testing::WithParamInterface<FrameCase> {};

// The frame is the common fit with only its height reduced; the aspect-fit picture sits inside it.
TEST_P(BackgroundFrames, PictureFrameIsTheFitWithItsHeightReducedAndCentred) {
    // With imageHeight 500 a square picture gets a 300 x 210 frame and is drawn 210 x 210. With
    // imageHeight 200 they shrink to 200 x 140 and 140 x 140. The picture fills the frame's height
    // in each case.
    const FrameCase c = GetParam();
    state.setImageHeight(c.imageHeight);
    startAndSetUp(solid(c.picture.width(), c.picture.height(), red));
    const QRect frame = tool->imageView()->geometry();
    EXPECT_EQ(frame.size(), c.frame);
    // Centres are compared as QRectF, so they must match exactly rather than after QRect's integer
    // rounding.
    EXPECT_EQ(QRectF(frame).center(), QRectF(tool->rect()).center());
    EXPECT_EQ(tool->imageView()->imageRect().size(), c.drawn);
    EXPECT_EQ(tool->backgroundImageView()->geometry(), tool->rect());
    EXPECT_FALSE(tool->imageView()->isHidden());
    EXPECT_FALSE(tool->backgroundImageView()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BackgroundFrames,
    ::testing::Values(FrameCase{"SquareInA300WideView", {100, 100}, 500, {300, 210}, {210, 210}},
                      FrameCase{"CappedByImageHeight", {100, 100}, 200, {200, 140}, {140, 140}},
                      // Without an editor height the view's own height counts, as in every tool.
                      FrameCase{"ImageHeightZero", {100, 100}, 0, {300, 210}, {210, 210}}),
    [](const auto& info) { return std::string(info.param.name); });

// The alpha checks compare mirrored points: 2 px past the right edge against 3 px before the left,
// and 3 px above against 2 px below. This shows the shadow is denser to the right and above.
TEST_F(BackgroundTool, ShownPictureGetsAShadowFallingRightAndUp) {
    const QImage picture = solid(100, 80, green);
    startAndSetUp(picture);
    const QImage withShadow = shown();
    ASSERT_EQ(withShadow.size(), QSize(100 + 2 * margin, 80 + 2 * margin));
    EXPECT_EQ(withShadow.devicePixelRatio(), 1);
    // The picture lies 13 px from the left and 17 px from the top: its shadow moved 2 right and 2 up.
    const QPoint origin(margin - 2, margin + 2);
    EXPECT_EQ(withShadow.pixelColor(origin + QPoint(50, 40)), green);
    const int midY = origin.y() + 40;
    const int midX = origin.x() + 50;
    const auto alpha = [&](int x, int y) { return withShadow.pixelColor(x, y).alpha(); };
    EXPECT_GT(alpha(origin.x() + 100, midY), 0);  // just beyond the right edge
    EXPECT_GT(alpha(midX, origin.y() - 1), 0);    // just beyond the top edge
    EXPECT_GT(alpha(origin.x() + 102, midY), alpha(origin.x() - 3, midY));
    EXPECT_GT(alpha(midX, origin.y() - 3), alpha(midX, origin.y() + 82));
    // The bottom-left corner lies farthest from the shifted shadow and must stay fully
    // transparent.
    EXPECT_EQ(alpha(0, withShadow.height() - 1), 0);
}

// With CIShadowEffect removed, applyShadow returns a null image and the controller shows the
// picture without a shadow, not an empty view.
TEST_F(BackgroundTool, WithoutTheShadowFilterThePictureStaysAsItWas) {
    platform::ImageFilters::removeNamedFilterForTesting(QStringLiteral("CIShadowEffect"));
    startAndSetUp(photo);
    EXPECT_EQ(shown(), photo);
    EXPECT_TRUE(BackgroundViewController::applyShadow(photo, Qt::black, 5, QSizeF(2, 2)).isNull());
}

TEST_F(BackgroundTool, AShadowOfNothingYieldsNothing) {
    EXPECT_TRUE(BackgroundViewController::applyShadow(QImage(), Qt::black, 5, QSizeF(2, 2)).isNull());
}

// Without a picture, or with one that has no height, nothing is framed or added.
TEST_F(BackgroundTool, NoPictureOrOneWithoutHeightAddsNeitherView) {
    // The fixture's controller is replaced for each case, so each picture starts fresh. A 40 x 0
    // image is not null but has no height. Both views stay hidden and simply cover the tool's
    // rect.
    for (const QImage& picture : {QImage(), QImage(40, 0, QImage::Format_ARGB32)}) {
        tool = std::make_unique<BackgroundViewController>(state, services.get());
        tool->resize(viewSize);
        tool->setBackgroundImage(picture);
        tool->show();
        scheduler.advance(BackgroundViewController::setUpDelay);
        EXPECT_TRUE(tool->isLaidOut());
        EXPECT_TRUE(tool->imageView()->isHidden());
        EXPECT_TRUE(tool->backgroundImageView()->isHidden());
        EXPECT_EQ(tool->imageView()->geometry(), tool->rect());
        EXPECT_EQ(tool->backgroundImageView()->geometry(), tool->rect());
    }
}

// show({}) clears what is on screen while the history still holds the photo, so addBackground
// leaves gradient1 in place.
TEST_F(BackgroundTool, AddBackgroundNeedsACurrentImage) {
    startAndSetUp(photo);
    state.document().show({});  // nothing on screen
    state.setBackgroundOption(BackgroundOption::gradient3);
    post(N::addBackground);
    EXPECT_EQ(background(), GradientPictures::picture(QStringLiteral("gradient1")));
}

// The gradient4 check guards against a comparison that any gradient would pass.
TEST_F(BackgroundTool, AddBackgroundShowsTheChosenGradientAtTheViewsSize) {
    startAndSetUp(photo);
    state.document().show(photo);
    state.setBackgroundOption(BackgroundOption::gradient3);
    post(N::addBackground);
    const QImage shownGradient = background();
    EXPECT_EQ(shownGradient.size(), viewSize);
    EXPECT_EQ(shownGradient, gradientAtViewSize(QStringLiteral("gradient3")));
    EXPECT_NE(shownGradient, gradientAtViewSize(QStringLiteral("gradient4")));
}

// The injected source returns a null image only for gradient5. The second addBackground must keep
// gradient3 on screen rather than blank the view.
TEST_F(BackgroundTool, AMissingGradientLeavesTheBackgroundAsItWas) {
    tool->setGradientSource([](const QString& name, const QSize& size) {
        return name == QStringLiteral("gradient5") ? QImage() : GradientPictures::picture(name, size);
    });
    startAndSetUp(photo);
    state.document().show(photo);
    state.setBackgroundOption(BackgroundOption::gradient3);
    post(N::addBackground);
    state.setBackgroundOption(BackgroundOption::gradient5);
    post(N::addBackground);
    EXPECT_EQ(background(), gradientAtViewSize(QStringLiteral("gradient3")));
}

// The shared image equals the shadowed picture, and its bottom-left pixel is transparent, so the
// gradient behind it is not merged in. imageGenerated rises by exactly one.
TEST_F(BackgroundTool, SaveSharesOnlyThePictureWithItsShadowAndCountsIt) {
    startAndSetUp(photo);
    state.document().show(photo);
    post(N::addBackground);
    const qint64 before = imageGenerated();
    post(N::save);
    ASSERT_EQ(share.images.size(), 1);
    EXPECT_EQ(share.images.front(), shown());
    EXPECT_EQ(share.images.front().size(), photo.size() + QSize(2 * margin, 2 * margin));
    EXPECT_EQ(share.images.front().pixelColor(0, share.images.front().height() - 1).alpha(),
              0);  // no gradient
    EXPECT_EQ(imageGenerated(), before + 1);
}

// A null image is never handed over, so save finds no picture and neither shares nor counts.
TEST_F(BackgroundTool, SaveWithAnEmptyPictureSharesAndCountsNothing) {
    startAndSetUp(QImage());
    const qint64 before = imageGenerated();
    post(N::save);
    EXPECT_TRUE(share.images.isEmpty());
    EXPECT_EQ(imageGenerated(), before);
}

// The history holds three entries: the photo plus two pushed. Undo steps back to blue. Erase
// returns to the photo alone, with one file. An undo at one entry stays there.
TEST_F(BackgroundTool, UndoStepsBackAndEraseResetsToThePicture) {
    startAndSetUp(photo);
    state.history().push(solid(40, 30, blue));
    state.history().push(solid(40, 30, yellow));
    ASSERT_EQ(state.imagesCount(), 3);
    post(N::undo);
    EXPECT_EQ(state.imagesCount(), 2);
    EXPECT_TRUE(near(centre(shown()), blue));
    EXPECT_EQ(state.currentImage(), shown());
    post(N::erase);
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(files(), 1);
    EXPECT_EQ(shown(), photo);
    EXPECT_EQ(state.currentImage(), photo);
    post(N::undo);  // the last entry: the picture again, still one entry
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(shown(), photo);
}

// The entry undo goes back to is overwritten with text. The failed read leaves a null picture both
// on screen and in state, and save then shares nothing.
TEST_F(BackgroundTool, AnUnreadableHistoryFileShowsAnEmptyPicture) {
    startAndSetUp(photo);
    state.history().push(solid(40, 30, blue));
    const QStringList entries = state.history().entries();
    ASSERT_EQ(entries.size(), 2);
    QFile older(entries.back());
    ASSERT_TRUE(older.open(QIODevice::WriteOnly | QIODevice::Truncate));
    older.write("not an image");
    older.close();
    post(N::undo);
    EXPECT_TRUE(shown().isNull());
    EXPECT_TRUE(state.currentImage().isNull());
    post(N::save);
    EXPECT_TRUE(share.images.isEmpty());
}

}  // namespace
