#include "platform/ImageCanvas.h"

#include "support/PixelChecks.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using platform::ImageCanvas;

struct CanvasCase {
    const char* name;
    QImage::Format format;
    QSize size;
};

class CanvasCopy : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasCopy, PixelForPixelWritableAndIndependent) {
    const CanvasCase c = GetParam();
    QImage source(c.size, QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); y += 1)
        for (int x = 0; x < source.width(); x += 97) source.setPixel(x, y, qRgba(x % 256, y % 256, (x + y) % 256, 255 - y % 200));
    source = source.convertToFormat(c.format);
    source.setDevicePixelRatio(2.0);
    const QImage expected = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    QImage canvas = ImageCanvas::copyForDrawing(source);
    ASSERT_EQ(canvas.size(), source.size());
    EXPECT_EQ(canvas.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(canvas.devicePixelRatio(), 1.0);
    for (int y = 0; y < canvas.height(); ++y)
        ASSERT_EQ(0, memcmp(canvas.constScanLine(y), expected.constScanLine(y), size_t(canvas.width()) * 4)) << y;

    const QRgb before = source.pixel(0, 0);
    {
        QPainter painter(&canvas);
        painter.fillRect(QRect(0, 0, 4, 4), Qt::red);
    }
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(source.pixel(0, 0), before) << "drawing on the canvas leaves the source alone";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CanvasCopy,
    ::testing::Values(CanvasCase{"smallRgb32", QImage::Format_RGB32, QSize(64, 32)},
                      CanvasCase{"smallArgb32", QImage::Format_ARGB32, QSize(64, 32)},
                      // Above the huge-page threshold: 1500 x 1500 x 4 bytes.
                      CanvasCase{"largeRgb32", QImage::Format_RGB32, QSize(1500, 1500)},
                      CanvasCase{"largePremultiplied", QImage::Format_ARGB32_Premultiplied, QSize(1500, 1500)},
                      CanvasCase{"largeArgb32", QImage::Format_ARGB32, QSize(1500, 1500)},
                      CanvasCase{"largeRgb888", QImage::Format_RGB888, QSize(1501, 1500)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasCopyNull, NullGivesNull) { EXPECT_TRUE(ImageCanvas::copyForDrawing(QImage()).isNull()); }

}  // namespace
