/*
 * Drives ZoomableImageView with synthetic mouse input and reads back its canvas widget, zoom scale
 * and tapped signal, then checks an ImageAnalysisInteraction attached to such a view. The fixture
 * shows a 200×100 image whose left half is blue, in a 400×300 view with an image view size of
 * 200×100, so at zoom 1 canvas pixels match image pixels. The tests fix four rules: taps are
 * reported in unzoomed coordinates, double clicks and drags never count as taps, the zoom scale
 * stays between 1 and 3, and the interaction consults its delegate on each tap.
 */
#include "platform/ImageAnalysisInteraction.h"
#include "platform/ZoomableImageView.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::ImageAnalysisInteraction;
using platform::ZoomableImageView;

class ZoomableImageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) image.setPixelColor(x, y, Qt::blue);  // left half blue
        view.resize(400, 300);
        view.setImage(image);
        view.setImageViewSize(QSizeF(200, 100));
        view.show();
    }
    QWidget* canvas() { return view.imageViewWidget(); }

    ZoomableImageView view;
};

TEST_F(ZoomableImageViewTest, ShowsTheImageAspectFitInTheImageView) {
    EXPECT_EQ(canvas()->size(), QSize(200, 100));
    const QImage shot = canvas()->grab().toImage();
    // x 20 lies in the blue left half and x 180 in the white right half, so a mirrored or unscaled
    // image fails here.
    EXPECT_EQ(shot.pixelColor(20, 50), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(180, 50), QColor(Qt::white));
}

TEST_F(ZoomableImageViewTest, TapsAreInUnzoomedCoordinatesAtAnyZoom) {
    QSignalSpy taps(&view, &ZoomableImageView::tapped);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(40, 30));
    view.setZoomScale(3.0, QPointF(100, 50));
    EXPECT_EQ(canvas()->size(), QSize(600, 300));
    // At zoom 3 the canvas is 600×300; the click at (300, 150) divided by 3 is the reported (100,
    // 50).
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(300, 150));
    ASSERT_EQ(taps.count(), 2);
    EXPECT_EQ(taps[0][0].toPointF(), QPointF(40, 30));
    EXPECT_EQ(taps[1][0].toPointF(), QPointF(100, 50));
}

TEST_F(ZoomableImageViewTest, DoubleTapZoomsInThenOutAndIsNoSecondTap) {
    QSignalSpy taps(&view, &ZoomableImageView::tapped);
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, QPoint(50, 50));
    // The first double click zooms to the top of the range and the second returns to 1.
    EXPECT_EQ(view.zoomScale(), 3.0);
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(view.zoomScale(), 1.0);
    EXPECT_EQ(taps.count(), 0);  // mouseDClick sends press + double-click, no plain tap
}

TEST_F(ZoomableImageViewTest, ADragIsNoTapAndZoomStaysInRange) {
    QSignalSpy taps(&view, &ZoomableImageView::tapped);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_EQ(taps.count(), 0);
    // 10 clamps to the upper bound 3 and 0.2 to the lower bound 1; after NaN the scale is still 1.
    view.setZoomScale(10);
    EXPECT_EQ(view.zoomScale(), 3.0);
    view.setZoomScale(0.2);
    EXPECT_EQ(view.zoomScale(), 1.0);
    view.setZoomScale(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(view.zoomScale(), 1.0);
}

TEST_F(ZoomableImageViewTest, InteractionAsksItsDelegateOnEveryTapWithTheTypes) {
    ImageAnalysisInteraction interaction;
    interaction.attach(&view);
    QList<QPair<QPointF, ImageAnalysisInteraction::InteractionTypes>> asked;
    interaction.setDelegate([&](QPointF point, ImageAnalysisInteraction::InteractionTypes types) {
        asked.append({point, types});
        // Returning false declines the interaction, which is why began is never emitted below.
        return false;
    });
    QSignalSpy began(&interaction, &ImageAnalysisInteraction::began);

    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(12, 34));
    interaction.setTapInteractionTypesForTesting(ImageAnalysisInteraction::InteractionType::dataDetectors);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(56, 78));

    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].first, QPointF(12, 34));
    // Before setTapInteractionTypesForTesting the tap types are automatic.
    EXPECT_EQ(asked[0].second, ImageAnalysisInteraction::InteractionType::automatic);
    EXPECT_EQ(asked[1].second, ImageAnalysisInteraction::InteractionType::dataDetectors);
    EXPECT_EQ(began.count(), 0);
}

TEST(ImageAnalysisInteraction, AnalysisAndSupplementaryInterface) {
    ImageAnalysisInteraction interaction;
    EXPECT_FALSE(interaction.hasAnalysis());
    QSignalSpy hidden(&interaction, &ImageAnalysisInteraction::supplementaryInterfaceHiddenChanged);
    interaction.setSupplementaryInterfaceHidden(true);
    // The same value set a second time emits nothing; only a change is signalled.
    interaction.setSupplementaryInterfaceHidden(true);
    EXPECT_EQ(hidden.count(), 1);
    interaction.setAnalysis({"Account number 12345678"});
    EXPECT_TRUE(interaction.hasAnalysis());
    EXPECT_EQ(interaction.analysis().transcript, "Account number 12345678");
    EXPECT_TRUE(interaction.tap(QPointF(1, 1)));  // no delegate: the interaction may begin
}

}  // namespace
