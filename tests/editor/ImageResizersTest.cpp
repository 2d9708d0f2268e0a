/*
 * Checks the image resizers against a table of sizes, scales and limits, and separately checks
 * stretching to an exact size. Each table row builds a white image of a given pixel size and
 * device pixel ratio and passes it, with a limit, to one of two resizer functions. The row then
 * expects either the very same image back, with the same cache key and ratio, or a new image of
 * the listed pixel size at ratio one. The expected sizes show that limits count in pixels rather
 * than scaled points, and that the shorter side is floored.
 */
#include "editor/ImageResizers.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace lumaveil;

// The ratio is set after filling, so the pixel size stays w by h whatever the scale.
QImage image(int w, int h, qreal scale = 1.0) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    img.setDevicePixelRatio(scale);
    return img;
}

using Resizer = QImage (*)(const QImage&, double);

struct LimitCase {
    const char* name;
    Resizer resize;
    int w, h;
    qreal scale;
    double limit;
    int expectW, expectH;  // 0,0: the image itself comes back
};

class LimitingResizers : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitingResizers, Table) {
    const LimitCase c = GetParam();
    const QImage source = image(c.w, c.h, c.scale);
    const QImage result = c.resize(source, c.limit);
    // A zero expected width marks a pass-through row. Comparing cache keys proves the resizer
    // handed back the source itself rather than an equal copy.
    if (c.expectW == 0) {
        EXPECT_EQ(result.cacheKey(), source.cacheKey());
        EXPECT_EQ(result.devicePixelRatio(), c.scale);
        return;
    }
    EXPECT_EQ(result.size(), QSize(c.expectW, c.expectH));
    EXPECT_EQ(result.devicePixelRatio(), 1.0);
}

constexpr Resizer maxDim = resizedToMaxDimension;
constexpr Resizer toHeight = resizedToHeight;

// Worked rows: 6000x4000 under 4096 gives 4000*4096/6000 = 2730.67, floored to 2730. 4429x4430
// gives 4095.07, so 4095. A 150.7 limit acts as 150, so 300x200 becomes 150x100. Height 10 from
// 1x1000 makes the width 0.01, which is raised to 1. At scale 2 a 400-pixel square still goes to
// 120, so the height limit is in pixels.
INSTANTIATE_TEST_SUITE_P(
    Table, LimitingResizers,
    ::testing::Values(LimitCase{"Landscape", maxDim, 6000, 4000, 1, 4096, 4096, 2730},
                      LimitCase{"PointsAtScaleTwo", maxDim, 6000, 4000, 2, 4096, 4096, 2730},
                      LimitCase{"Portrait", maxDim, 1170, 5000, 1, 4096, 958, 4096},
                      LimitCase{"LongerSideIsExactlyTheLimit", maxDim, 4237, 100, 1, 4096, 4096, 96},
                      LimitCase{"SquareUsesHeight", maxDim, 5000, 5000, 1, 4096, 4096, 4096},
                      LimitCase{"SquareStaysSquare", maxDim, 4237, 4237, 1, 4096, 4096, 4096},
                      LimitCase{"TallerByOneKeepsItsShorterSide", maxDim, 4429, 4430, 1, 4096, 4095, 4096},
                      LimitCase{"AtTheLimit", maxDim, 4096, 100, 1, 4096, 0, 0},
                      LimitCase{"BelowTheLimit", maxDim, 1170, 2532, 3, 4096, 0, 0},
                      LimitCase{"ThinStaysOnePixel", maxDim, 10000, 1, 1, 100, 100, 1},
                      LimitCase{"FractionalLimitFloors", maxDim, 300, 200, 1, 150.7, 150, 100},
                      LimitCase{"Thumbnail", toHeight, 1000, 2000, 1, 120, 60, 120},
                      LimitCase{"SquareThumbnailStaysSquare", toHeight, 149, 149, 1, 120, 120, 120},
                      LimitCase{"AlreadySmall", toHeight, 300, 100, 2, 120, 0, 0},
                      LimitCase{"WideAndFlat", toHeight, 1, 1000, 1, 10, 1, 10},
                      LimitCase{"LimitBelowOne", toHeight, 500, 500, 1, 0.4, 1, 1},
                      LimitCase{"HeightCountsInPixels", toHeight, 400, 400, 2, 120, 120, 120}),
    [](const auto& info) { return std::string(info.param.name); });

// The source has ratio one, but the result must carry the primary screen's ratio, so its pixel
// size is 300x150 times that ratio.
TEST(ResizedToSize, StretchesToTheSizeAtTheScreenScale) {
    QImage source(100, 100, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::white);
    for (int y = 0; y < 100; ++y) source.setPixelColor(49, y, Qt::black);  // a vertical line at x = 49
    const qreal scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QImage result = resizedToSize(source, QSizeF(300, 150));
    EXPECT_EQ(result.deviceIndependentSize(), QSizeF(300, 150));
    EXPECT_EQ(result.devicePixelRatio(), scale);
    EXPECT_NE(result.cacheKey(), source.cacheKey());
    // Stretched three times across: the line is now about three pixels wide near x = 148.
    int dark = 0;
    // Counts the dark pixels along the middle row. The one-pixel line, stretched threefold and
    // then by the screen ratio, should cover two to four pixels per unit of scale.
    for (int x = 0; x < result.width(); ++x) dark += qGray(result.pixel(x, result.height() / 2)) < 128;
    EXPECT_GE(dark, int(2 * scale));
    EXPECT_LE(dark, int(4 * scale));
}

TEST(ResizedToSize, EmptyOrInvalidSizesGiveNoImage) {
    const QImage source = image(100, 100);
    // Zero, negative, NaN, infinite and very large sizes all yield a null image, as does a null
    // source below.
    for (QSizeF size : {QSizeF(0, 0), QSizeF(-5, 10), QSizeF(10, 0), QSizeF(std::numeric_limits<double>::quiet_NaN(), 10),
                        QSizeF(std::numeric_limits<double>::infinity(), 10), QSizeF(1e9, 1e9)})
        EXPECT_TRUE(resizedToSize(source, size).isNull()) << size.width() << "x" << size.height();
    EXPECT_TRUE(resizedToSize(QImage(), QSizeF(10, 10)).isNull());
}

TEST(Resizers, NullImageComesBackAsIs) {
    EXPECT_TRUE(resizedToMaxDimension(QImage(), 4096).isNull());
    EXPECT_TRUE(resizedToHeight(QImage(), 120).isNull());
}

}  // namespace
