#include "editor/FilterMarkups.h"

#include "support/PixelChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using lumaveil::FilterMarkups;
using testsupport::pixelsMatch;

// Every pixel differs from its neighbours across and down, so a patch drawn from the wrong pixels or in the
// wrong place shows.
int level(int x, int y) { return (x + 2 * y) % 256; }
QImage ramp() { return testsupport::greyPattern(200, 100, level); }
QRgb grey(int v) { return qRgb(v, v, v); }

// ---- where the patch comes from and where it goes ----

struct PlacementCase {
    const char* name;
    QRectF box;
    QRect crop;  // the pixels filtered, and exactly the pixels replaced
};

// The mean of pixellate's cell holding crop pixel (px, py): cells of 20 with edges at 10 + 20k in the crop.
QRgb pixelatedLevel(const QRect& crop, int px, int py) {
    auto cellStart = [](int v) { return v < 10 ? 0 : 10 + (v - 10) / 20 * 20; };
    auto cellEnd = [](int v, int size) { return std::min(size, v < 10 ? 10 : 10 + ((v - 10) / 20 + 1) * 20); };
    long sum = 0;
    int count = 0;
    for (int y = cellStart(py); y < cellEnd(py, crop.height()); ++y)
        for (int x = cellStart(px); x < cellEnd(px, crop.width()); ++x, ++count) sum += level(crop.x() + x, crop.y() + y);
    return grey(int(std::floor(double(sum) / count + 0.5)));
}

class FilterPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(FilterPlacement, InvertCoversEveryPixelOfTheBoxAndNothingElse) {
    const PlacementCase c = GetParam();
    const QImage image = ramp();
    EXPECT_EQ(FilterMarkups::cropRect(c.box, image.size()), c.crop);
    EXPECT_EQ(FilterMarkups::patchOrigin(c.box, image.size(), c.crop.size()), c.crop.topLeft());
    EXPECT_TRUE(pixelsMatch(FilterMarkups::invert(image, c.box), [&](int x, int y) {
        return grey(c.crop.contains(x, y) ? 255 - level(x, y) : level(x, y));
    }));
}

TEST_P(FilterPlacement, PixelateCoversEveryPixelOfTheBoxAndNothingElse) {
    const PlacementCase c = GetParam();
    const QImage image = ramp();
    EXPECT_TRUE(pixelsMatch(FilterMarkups::pixelate(image, c.box), [&](int x, int y) {
        if (!c.crop.contains(x, y)) return grey(level(x, y));
        return pixelatedLevel(c.crop, x - c.crop.x(), y - c.crop.y());
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FilterPlacement,
    ::testing::Values(
        PlacementCase{"evenInside", QRectF(10, 10, 100, 20), QRect(10, 10, 100, 20)},
        PlacementCase{"oddInside", QRectF(11, 13, 37, 9), QRect(11, 13, 37, 9)},
        PlacementCase{"onePixel", QRectF(50, 50, 1, 1), QRect(50, 50, 1, 1)},
        // Across an edge only the pixels inside are filtered, and they go back over themselves.
        PlacementCase{"leftEdge", QRectF(-20, 10, 60, 20), QRect(0, 10, 40, 20)},
        PlacementCase{"leftEdgeOdd", QRectF(-4, 10, 9, 21), QRect(0, 10, 5, 21)},
        PlacementCase{"rightEdgeOdd", QRectF(187, 3, 13, 7), QRect(187, 3, 13, 7)},
        PlacementCase{"bottomRightCorner", QRectF(150, 90, 80, 30), QRect(150, 90, 50, 10)},
        PlacementCase{"topEdge", QRectF(30, -8, 20, 20), QRect(30, 0, 20, 12)},
        PlacementCase{"wholeImage", QRectF(0, 0, 200, 100), QRect(0, 0, 200, 100)},
        // A fractional box takes every pixel it touches.
        PlacementCase{"fractional", QRectF(10.5, 10.25, 100, 20), QRect(10, 10, 101, 21)},
        PlacementCase{"fractionalOdd", QRectF(20.9, 30.1, 10.2, 5.5), QRect(20, 30, 12, 6)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilterMarkupsPlacement, LargerPatchIsCentredOnTheClippedBox) {
    // A patch 10 pixels wider and 4 taller than the crop sits 5 and 2 pixels up and left of it.
    EXPECT_EQ(FilterMarkups::patchOrigin(QRectF(10, 10, 100, 20), QSize(200, 100), QSize(110, 24)), QPoint(5, 8));
}

TEST(FilterMarkupsFailure, BoxWithoutPixelsInTheImageGivesNothing) {
    const QImage image = ramp();
    for (const QRectF box : {QRectF(250, 10, 20, 20), QRectF(-30, -30, 20, 20), QRectF(10, 10, 0, 20),
                             QRectF(200, 0, 10, 10)}) {
        EXPECT_TRUE(FilterMarkups::invert(image, box).isNull()) << box.x() << "," << box.y();
        EXPECT_TRUE(FilterMarkups::pixelate(image, box).isNull());
        EXPECT_TRUE(FilterMarkups::blur(image, box, 8).isNull());
    }
    EXPECT_TRUE(FilterMarkups::invert(QImage(), QRectF(0, 0, 5, 5)).isNull());
}

// ---- pixelate ----

TEST(FilterMarkupsPixelate, CellsOfTwentyAnchoredAtTenTakeTheMeanOfTheBox) {
    const QImage image = ramp();
    const QRectF box(10, 10, 100, 20);
    const QImage out = FilterMarkups::pixelate(image, box);
    // In the box's own pixels cell edges fall at 10, 30, 50, 70, 90 across and 10 down.
    auto cellOf = [](int v) { return v < 10 ? 0 : (v - 10) / 20 + 1; };
    std::map<std::pair<int, int>, std::pair<long, int>> sums;
    for (int py = 0; py < 20; ++py)
        for (int px = 0; px < 100; ++px) {
            auto& s = sums[{cellOf(px), cellOf(py)}];
            s.first += level(10 + px, 10 + py);
            ++s.second;
        }
    EXPECT_EQ(sums.size(), 12u);
    EXPECT_TRUE(pixelsMatch(out, [&](int x, int y) {
        const int px = x - 10, py = y - 10;
        if (px < 0 || px >= 100 || py < 0 || py >= 20) return grey(level(x, y));
        const auto& s = sums[{cellOf(px), cellOf(py)}];
        return grey(int(std::floor(double(s.first) / s.second + 0.5)));
    }));
}

// ---- blur ----

// Black, with 2-pixel black and white stripes inside the box (60, 40, 60, 20).
const QRectF stripedBox(60, 40, 60, 20);
QImage stripes() {
    return testsupport::greyPattern(200, 100, [](int x, int y) {
        return stripedBox.contains(x + 0.5, y + 0.5) && (x / 2) % 2 == 0 ? 255 : 0;
    });
}

TEST(FilterMarkupsBlur, ChangesOnlyTheBoxAndLeavesNoStripeInIt) {
    const QImage source = stripes();
    const QImage out = FilterMarkups::blur(source, stripedBox, 8);
    const QRect box = stripedBox.toRect();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (!box.contains(x, y)) {
                ASSERT_EQ(out.pixel(x, y), source.pixel(x, y)) << x << "," << y;
            }
    // Every pixel of the box is opaque, and neighbours across the stripes differ by little, up to the box's
    // very edges: the blur read the black around the box, not transparency.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            ASSERT_EQ(qAlpha(out.pixel(x, y)), 255) << x << "," << y;
            if (x > box.left()) {
                ASSERT_LE(std::abs(qRed(out.pixel(x, y)) - qRed(out.pixel(x - 1, y))), 12) << x << "," << y;
            }
        }
}

// One word-like mark of 2-pixel strokes in a white box, at every radius the settings offer: the strongest
// contrast left anywhere in the blurred box falls as the radius grows and is a fraction of the original's.
TEST(FilterMarkupsBlur, StrokeContrastFallsWithRadius) {
    const QRectF box(40, 30, 60, 24);
    const QImage source = testsupport::greyPattern(200, 100, [&](int x, int y) {
        return box.contains(x + 0.5, y + 0.5) && x % 6 < 2 && y > 34 && y < 50 ? 0 : 255;
    });
    auto spread = [&](const QImage& image) {
        int low = 255, high = 0;
        for (int y = 30; y < 54; ++y)
            for (int x = 40; x < 100; ++x) {
                low = std::min(low, qRed(image.pixel(x, y)));
                high = std::max(high, qRed(image.pixel(x, y)));
            }
        return high - low;
    };
    int previous = spread(source);
    EXPECT_EQ(previous, 255);
    for (const int radius : {4, 8, 12, 16, 20, 24, 28, 32, 36, 40}) {
        const int now = spread(FilterMarkups::blur(source, box, radius));
        EXPECT_LT(now, previous) << radius;
        if (radius >= 8) {
            EXPECT_LT(now, 100) << radius;
        }
        previous = now;
    }
}

TEST(FilterMarkupsBlur, BoxAtTheImageEdgeIsNotDarkenedByItsSurroundings) {
    // Edge pixels stand in for what lies past the image, so a flat image stays flat up to its corners.
    const QImage out = FilterMarkups::blur(testsupport::flatGrey(200), QRectF(-10, -10, 60, 40), 20);
    EXPECT_TRUE(pixelsMatch(out, [](int, int) { return qRgb(200, 200, 200); }));
}

TEST(FilterMarkupsBlur, TransparentImageGetsAnOpaqueBox) {
    QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int x = 20; x < 60; x += 4)
        for (int y = 20; y < 40; ++y) image.setPixel(x, y, qRgb(0, 0, 0));
    const QImage out = FilterMarkups::blur(image, QRectF(15, 15, 50, 30), 8);
    for (int y = 15; y < 45; ++y)
        for (int x = 15; x < 65; ++x) ASSERT_EQ(qAlpha(out.pixel(x, y)), 255) << x << "," << y;
    EXPECT_EQ(qAlpha(out.pixel(10, 10)), 0);
}

TEST(FilterMarkupsBlur, FlatColourIsUnchangedByItsOwnBlur) {
    // The blur reads the same colour all round, so a flat image shows no seam.
    const QImage out = FilterMarkups::blur(testsupport::flatGrey(), QRectF(10, 10, 100, 20), 8);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_TRUE(testsupport::near(out.pixel(x, y), qRgb(128, 128, 128), 1)) << x << "," << y;
}

}  // namespace
