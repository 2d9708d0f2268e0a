#include "platform/ImageView.h"
#include "platform/ZoomableImageView.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Upright black lines one pixel wide, every fourth column of a white picture. Drawn seven times
// smaller, a smooth scale blends every column to the same light grey (three parts white to one
// black); a sampled scale keeps some columns pure white and others black: jagged text.
QImage finePitch() {
    QImage image(700, 700, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, x % 4 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

struct ViewCase {
    const char* name;
    // Makes a 100 x 100 view showing `image`, and gives the widget its picture is drawn on.
    std::function<std::pair<std::unique_ptr<QWidget>, QWidget*>(const QImage& image)> make;
};

class SmoothScaling : public ::testing::TestWithParam<ViewCase> {};

TEST_P(SmoothScaling, APictureDrawnSmallerIsSmoothedNotJagged) {
    auto [view, surface] = GetParam().make(finePitch());
    view->resize(100, 100);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const QImage shown = surface->grab().toImage();
    int grey = 0, samples = 0;
    for (int y = 10; y < 90; y += 7)
        for (int x = 10; x < 90; x += 3) {
            const int l = shown.pixelColor(x, y).lightness();
            grey += l > 150 && l < 230;
            ++samples;
        }
    EXPECT_EQ(grey, samples) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Views, SmoothScaling,
    ::testing::Values(ViewCase{"image_view",
                               [](const QImage& image) {
                                   auto view = std::make_unique<platform::ImageView>();
                                   view->setImage(image);
                                   QWidget* surface = view.get();
                                   return std::pair<std::unique_ptr<QWidget>, QWidget*>(std::move(view), surface);
                               }},
                      ViewCase{"zooming_view",
                               [](const QImage& image) {
                                   auto view = std::make_unique<platform::ZoomableImageView>();
                                   view->setImage(image);
                                   view->setImageViewSize(QSizeF(100, 100));
                                   QWidget* surface = view->imageViewWidget();
                                   return std::pair<std::unique_ptr<QWidget>, QWidget*>(std::move(view), surface);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
