/*
 * Checks ImageCanvas's static helpers that make images to paint on. copyForDrawing must turn a
 * source of any tested format into a same-size ARGB32 premultiplied image at device pixel ratio 1
 * whose bytes equal Qt's own conversion, and painting on it must not touch the source.
 * copyWithOverlay must equal QPainter filling the whole image with the colour, and allocate must
 * give the requested size in the same format. Each helper that is tested with a null or zero-sized
 * input gives a null image back.
 */
#include "platform/ImageCanvas.h"

#include "support/PixelChecks.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using platform::ImageCanvas;

// One parameter set: the name becomes the test's suffix, the format is what the source is
// converted to before copying, and the size is its dimensions.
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
    // Converting after drawing gives each format its own version of one pattern; the RGB32 and
    // RGB888 cases drop the alpha the pattern carried.
    source = source.convertToFormat(c.format);
    // A ratio of 2 on the source checks that the copy comes back at 1 and does not inherit it.
    source.setDevicePixelRatio(2.0);
    // Qt's own conversion is the reference the copy must match byte for byte.
    const QImage expected = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    QImage canvas = ImageCanvas::copyForDrawing(source);
    ASSERT_EQ(canvas.size(), source.size());
    EXPECT_EQ(canvas.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(canvas.devicePixelRatio(), 1.0);
    for (int y = 0; y < canvas.height(); ++y)
        ASSERT_EQ(0, memcmp(canvas.constScanLine(y), expected.constScanLine(y), size_t(canvas.width()) * 4)) << y;

    // Read before painting, so a copy that shared memory with the source would show red here
    // afterwards.
    const QRgb before = source.pixel(0, 0);
    {
        // The painter's scope ends before the pixels are read back, so its drawing is finished.
        QPainter painter(&canvas);
        painter.fillRect(QRect(0, 0, 4, 4), Qt::red);
    }
    // An opaque red fill reads back as plain red whatever the pixel held before.
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(source.pixel(0, 0), before) << "drawing on the canvas leaves the source alone";
}

// Each large case holds 1500 x 1500 x 4 = 9,000,000 bytes. The RGB888 case is 1501 wide, so its
// rows of 4503 bytes are not a multiple of 4.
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

// The reference is QPainter filling a premultiplied conversion of the input. The overlays include
// a colour with alpha 1, a fully transparent one and an opaque one.
TEST(CanvasOverlay, MatchesQPainterPaintingTheColourOverEverything) {
    QImage source(97, 41, QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, qRgba(x * 2, y * 6, (x * y) % 256, 255 - (x * 3) % 256));
    const QColor overlays[] = {QColor::fromRgbF(0, 0, 0, 0.55f), QColor(255, 255, 255, 1), QColor(52, 199, 89, 77),
                               QColor(0, 0, 0, 0), QColor(10, 20, 30, 255)};
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QImage input = source.convertToFormat(format);
        for (const QColor& overlay : overlays) {
            // The trace names the colour and the numeric format, so a failure says which of the 3
            // x 5 = 15 combinations broke.
            SCOPED_TRACE(testsupport::rgbaText(overlay.rgba()).toStdString() + " format " + std::to_string(int(format)));
            QImage expected = input.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            {
                QPainter painter(&expected);
                painter.fillRect(expected.rect(), overlay);
            }
            const QImage out = ImageCanvas::copyWithOverlay(input, overlay);
            ASSERT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
            EXPECT_TRUE(testsupport::pixelsMatch(out, [&](int x, int y) { return expected.pixel(x, y); }));
        }
    }
    EXPECT_TRUE(ImageCanvas::copyWithOverlay(QImage(), Qt::black).isNull());
}

TEST(CanvasAllocate, SizeFormatAndScale) {
    for (const QSize size : {QSize(10, 3), QSize(1500, 1500)}) {
        const QImage canvas = ImageCanvas::allocate(size);
        EXPECT_EQ(canvas.size(), size);
        EXPECT_EQ(canvas.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(canvas.devicePixelRatio(), 1.0);
    }
    // A zero width gives a null image rather than an empty canvas.
    EXPECT_TRUE(ImageCanvas::allocate(QSize(0, 10)).isNull());
}

TEST(CanvasCopyNull, NullGivesNull) { EXPECT_TRUE(ImageCanvas::copyForDrawing(QImage()).isNull()); }

}  // namespace
