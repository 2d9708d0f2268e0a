#include "editor/FilterMarkups.h"

#include "support/PixelChecks.h"

#include <gtest/gtest.h>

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
    QRect crop;    // the pixels filtered
    QRect placed;  // where they land (one pixel left of centre; clipped to the image)
};

class FilterPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(FilterPlacement, InvertedPatchLandsOneLeftOfTheClippedBoxCentre) {
    const PlacementCase c = GetParam();
    const QImage image = ramp();
    EXPECT_EQ(FilterMarkups::cropRect(c.box, image.size()), c.crop);
    const QImage out = FilterMarkups::invert(image, c.box);
    ASSERT_EQ(out.size(), image.size());
    const QPoint shift = c.crop.topLeft() - FilterMarkups::patchOrigin(c.box, image.size(), c.crop.size());
    EXPECT_TRUE(pixelsMatch(out, [&](int x, int y) {
        if (!c.placed.contains(x, y)) return grey(level(x, y));
        return grey(255 - level(x + shift.x(), y + shift.y()));
    }));
    EXPECT_EQ(shift, QPoint(1, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FilterPlacement,
    ::testing::Values(
        // A box of 100 x 20 at (10, 10) is drawn back at (9, 10); its last column stays as it was.
        PlacementCase{"inside", QRectF(10, 10, 100, 20), QRect(10, 10, 100, 20), QRect(9, 10, 100, 20)},
        // Across the left edge: only the 40 columns inside are filtered, and they go back over themselves.
        PlacementCase{"leftEdge", QRectF(-20, 10, 60, 20), QRect(0, 10, 40, 20), QRect(0, 10, 39, 20)},
        PlacementCase{"bottomRightCorner", QRectF(150, 90, 80, 30), QRect(150, 90, 50, 10), QRect(149, 90, 50, 10)},
        PlacementCase{"topEdge", QRectF(30, -8, 20, 20), QRect(30, 0, 20, 12), QRect(29, 0, 20, 12)},
        // A fractional box takes every pixel it touches and is centred on itself, rounded to the pixel grid.
        PlacementCase{"fractional", QRectF(10.5, 10.25, 100, 20), QRect(10, 10, 101, 21), QRect(9, 10, 101, 21)}),
    [](const auto& info) { return std::string(info.param.name); });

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
        const int px = x - 9, py = y - 10;  // drawn one pixel left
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

TEST(FilterMarkupsBlur, SmearsTheBoxAndSpillsAroundItWithinTheMargin) {
    const QImage out = FilterMarkups::blur(stripes(), stripedBox, 8);
    // Radius 8 grows the patch by 24 on every side; it lands one pixel left of centre.
    const QRect reach(60 - 24 - 1, 40 - 24, 60 + 48, 20 + 48);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (!reach.contains(x, y)) {
                ASSERT_EQ(out.pixel(x, y), grey(0)) << x << "," << y;
            }
    // The stripes' contrast is gone in the box's middle.
    for (int x = 75; x < 105; ++x) {
        const int v = qRed(out.pixel(x, 50));
        EXPECT_GT(v, 80) << x;
        EXPECT_LT(v, 175) << x;
    }
    // And the light spreads outward, fading with distance.
    const int near = qRed(out.pixel(56, 50)), mid = qRed(out.pixel(48, 50)), far = qRed(out.pixel(40, 50));
    EXPECT_GT(near, mid);
    EXPECT_GT(mid, far);
    EXPECT_GT(near, 20);
}

TEST(FilterMarkupsBlur, LargerRadiusReachesFarther) {
    const QPoint thirtyLeft(30, 50);  // beyond radius 8's margin of 24, well within radius 20's of 60
    EXPECT_EQ(FilterMarkups::blur(stripes(), stripedBox, 8).pixel(thirtyLeft), grey(0));
    EXPECT_GT(qRed(FilterMarkups::blur(stripes(), stripedBox, 20).pixel(thirtyLeft)), 0);
}

TEST(FilterMarkupsBlur, FlatColourIsUnchangedByItsOwnBlur) {
    // Coverage and colour fade together over the same colour, so a flat image shows no seam (up to the
    // rounding of an 8-bit blend).
    const QImage out = FilterMarkups::blur(testsupport::flatGrey(), QRectF(10, 10, 100, 20), 8);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_TRUE(testsupport::near(out.pixel(x, y), qRgb(128, 128, 128), 1)) << x << "," << y;
}

}  // namespace
