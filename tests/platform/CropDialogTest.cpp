/*
 * Tests cropping. It covers CropGeometry::cropImage on a four-colour quadrants picture at every
 * quarter turn, the fitting of a straightened cut onto the picture, and empty input. A shown
 * CropDialog is then driven by real mouse drags and toolbar clicks, with a recording delegate
 * counting what it reports. In the quadrants picture red is top-left, green top-right, blue
 * bottom-left and yellow bottom-right. Each dialog test gets a fresh 200 by 100 picture with the
 * delegate attached, the dialog sized to 640 by 480 and shown, and handles found through the crop
 * area's own mapping from frame to widget pixels.
 */
#include "platform/CropArea.h"
#include "platform/CropDialog.h"
#include "platform/CropDialogDelegate.h"
#include "platform/CropGeometry.h"
#include "platform/CropToolbar.h"

#include <QPainter>

#include "support/ImageFixtures.h"
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using platform::CropArea;
using platform::CropDialog;
using platform::CropGeometry;
using platform::CropInfo;

const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), yellow(255, 255, 0);

using testsupport::quadrants;

// Each channel may differ by up to 4, and a must be fully opaque; b's alpha is not checked.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4 && std::abs(a.blue() - b.blue()) <= 4 &&
           a.alpha() == 255;
}

struct CutCase {
    const char* name;
    CropInfo info;
    QSize size;
    QColor topLeft, bottomRight;
};

class CropCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(CropCut, CutsTheTurnedPicture) {
    const CutCase c = GetParam();
    const QImage out = CropGeometry::cropImage(quadrants(200, 100), c.info);
    ASSERT_EQ(out.size(), c.size) << c.name;
    // Colours are sampled two pixels in from the corners rather than on the very edge.
    EXPECT_TRUE(near(out.pixelColor(2, 2), c.topLeft)) << c.name;
    EXPECT_TRUE(near(out.pixelColor(out.width() - 3, out.height() - 3), c.bottomRight)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CropCut,
    ::testing::Values(CutCase{"whole", {0, 0, QRectF(0, 0, 200, 100)}, {200, 100}, red, yellow},
                      CutCase{"one quadrant", {0, 0, QRectF(100, 50, 100, 50)}, {100, 50}, yellow, yellow},
                      // A clockwise turn brings the left edge to the top.
                      CutCase{"quarter turn", {1, 0, QRectF(0, 0, 100, 200)}, {100, 200}, blue, green},
                      CutCase{"half turn", {2, 0, QRectF(0, 0, 200, 100)}, {200, 100}, yellow, red},
                      CutCase{"three turns", {3, 0, QRectF(0, 0, 100, 200)}, {100, 200}, green, blue}),
    [](const auto& info) {
        // Spaces become underscores so the case names can serve as test-name suffixes.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(CropGeometryTest, AStraightenedCutIsShrunkOntoThePictureAndHasNoEmptyCorners) {
    const QSizeF frame(200, 100);
    const QRectF whole(QPointF(0, 0), frame);
    // A 10-degree turn leaves empty triangles in the corners of the full 200 by 100 frame, so the
    // whole frame is not on the picture.
    EXPECT_FALSE(CropGeometry::isOnPicture(whole, frame, 10));
    const QRectF fitted = CropGeometry::fittedToPicture(whole, frame, 10);
    EXPECT_TRUE(CropGeometry::isOnPicture(fitted, frame, 10));
    EXPECT_LT(fitted.width(), 200);
    EXPECT_NEAR(fitted.width() / fitted.height(), 2.0, 1e-6);  // shrunk, not reshaped
    EXPECT_NEAR(fitted.center().x(), 100, 1e-6);

    // Fitting is meant to keep empty space out of the cut, so every corner of the output must be
    // nearly opaque picture.
    const QImage out = CropGeometry::cropImage(quadrants(200, 100), CropInfo{0, 10, fitted});
    ASSERT_FALSE(out.isNull());
    for (QPoint corner : {QPoint(0, 0), QPoint(out.width() - 1, 0), QPoint(0, out.height() - 1),
                          QPoint(out.width() - 1, out.height() - 1)})
        EXPECT_GT(out.pixelColor(corner).alpha(), 200) << corner.x() << "," << corner.y();
}

TEST(CropGeometryTest, NothingToCutGivesNothing) {
    EXPECT_TRUE(CropGeometry::cropImage(QImage(), CropInfo{0, 0, QRectF(0, 0, 10, 10)}).isNull());
    // A default CropInfo must give a null image even for a real picture.
    EXPECT_TRUE(CropGeometry::cropImage(quadrants(20, 20), CropInfo{}).isNull());
}

class RecordingDelegate : public platform::CropDialogDelegate {
public:
    // Counts each crop and keeps the last image and info; the transform is ignored.
    void cropDialogDidCrop(CropDialog*, const QImage& cropped, const QTransform&, const CropInfo& info) override {
        ++crops;
        image = cropped;
        lastInfo = info;
    }
    void cropDialogDidCancel(CropDialog*) override { ++cancels; }
    int crops = 0, cancels = 0;
    QImage image;
    CropInfo lastInfo;
};

class CropDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.setDelegate(&delegate);
        dialog.resize(640, 480);
        dialog.show();
    }
    void dragHandle(CropArea::Handle handle, QPointF toFrame) {
        CropArea* area = dialog.cropArea();
        // The press starts at the handle's current widget position and the drag ends at the target
        // frame point mapped into widget pixels.
        const QPoint from = area->handlePosition(handle).toPoint();
        const QPoint to = area->frameToWidget(toFrame).toPoint();
        QTest::mousePress(area, Qt::LeftButton, {}, from);
        // A move halfway and another at the target make the press a drag before release.
        QTest::mouseMove(area, (from + to) / 2);
        QTest::mouseMove(area, to);
        QTest::mouseRelease(area, Qt::LeftButton, {}, to);
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    RecordingDelegate delegate;
    CropDialog dialog{quadrants(200, 100)};
};

TEST_F(CropDialogTest, ADragOfTheCornerHandleCutsThatRectangle) {
    // Checks that the crop area has been laid out with real size before any handle is dragged.
    ASSERT_GT(dialog.cropArea()->width(), 100);
    dragHandle(CropArea::Handle::bottomRight, {100, 50});
    click(dialog.toolbar()->doneButton());
    ASSERT_EQ(delegate.crops, 1);
    EXPECT_EQ(delegate.cancels, 0);
    // Widget pixels map to about two frame pixels here, so allow one either way.
    EXPECT_NEAR(delegate.image.width(), 100, 1);
    EXPECT_NEAR(delegate.image.height(), 50, 1);
    // The cut is the top-left quadrant, so both sample points must be red.
    EXPECT_TRUE(near(delegate.image.pixelColor(5, 5), red));
    EXPECT_TRUE(near(delegate.image.pixelColor(delegate.image.width() - 5, delegate.image.height() - 5), red));
}

TEST_F(CropDialogTest, ARotationTurnsThePictureAndTheCut) {
    click(dialog.toolbar()->rotateButton());
    // A rotation alone turns the frame to 100 by 200 and reports no crop.
    EXPECT_EQ(dialog.cropArea()->frameSize(), QSizeF(100, 200));
    EXPECT_EQ(delegate.crops, 0);
    // Dragging the top-left handle to (50, 100) leaves the cut running from there to (100, 200),
    // which is 50 by 100.
    dragHandle(CropArea::Handle::topLeft, {50, 100});
    click(dialog.toolbar()->doneButton());
    ASSERT_EQ(delegate.crops, 1);
    EXPECT_EQ(delegate.lastInfo.quarterTurns, 1);
    EXPECT_NEAR(delegate.image.width(), 50, 1);
    EXPECT_NEAR(delegate.image.height(), 100, 1);
    // The bottom-right quarter of the turned frame is the source's top-right quadrant.
    EXPECT_TRUE(near(delegate.image.pixelColor(25, 50), green));
}

TEST_F(CropDialogTest, StraighteningKeepsTheCutOnThePicture) {
    dialog.toolbar()->straightenSlider()->setValue(100);  // 10 degrees
    EXPECT_DOUBLE_EQ(dialog.cropArea()->info().straightenAngle, 10);
    EXPECT_TRUE(CropGeometry::isOnPicture(dialog.cropArea()->info().cropRect, {200, 100}, 10));
    click(dialog.toolbar()->resetButton());
    // Reset returns to no turn, no angle and the whole frame, and also puts the slider back to
    // zero.
    EXPECT_EQ(dialog.cropArea()->info(), (CropInfo{0, 0, QRectF(0, 0, 200, 100)}));
    EXPECT_EQ(dialog.toolbar()->straightenSlider()->value(), 0);
}

TEST_F(CropDialogTest, CancelReportsOnceAndNothingElseFollows) {
    dragHandle(CropArea::Handle::bottomRight, {100, 50});
    click(dialog.toolbar()->cancelButton());
    // After the cancel, neither Escape nor Done may report anything further.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    click(dialog.toolbar()->doneButton());
    EXPECT_EQ(delegate.cancels, 1);
    EXPECT_EQ(delegate.crops, 0);
}

TEST_F(CropDialogTest, EscapeIsACancel) {
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(delegate.cancels, 1);
}

TEST(CropDialogEmpty, AnEmptyImageCanOnlyBeCancelled) {
    RecordingDelegate delegate;
    CropDialog dialog{QImage()};
    dialog.setDelegate(&delegate);
    dialog.resize(300, 200);
    dialog.show();
    // With an empty picture, Done is disabled, and calling finishWithCrop directly must still
    // report no crop.
    EXPECT_FALSE(dialog.toolbar()->doneButton()->isEnabled());
    dialog.finishWithCrop();
    EXPECT_EQ(delegate.crops, 0);
    // Mapping a zero-sized frame must still give finite widget coordinates.
    const QPointF origin = dialog.cropArea()->frameToWidget({0, 0});
    EXPECT_TRUE(std::isfinite(origin.x()) && std::isfinite(origin.y()));
    // The dialog must paint without failing when its picture is empty.
    EXPECT_FALSE(dialog.grab().isNull());
    dialog.finishWithCancel();
    EXPECT_EQ(delegate.cancels, 1);
}

}  // namespace
