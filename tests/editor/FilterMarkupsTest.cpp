#include "editor/FilterMarkups.h"
#include "editor/ShapeMarkups.h"

#include "support/PixelChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using lumaveil::FilterMarkups;
using lumaveil::MarkupPreferences;
using lumaveil::ShapeMarkups;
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

// Pixelate's reference: cells of side s = max(20, round(20 * box height / 32)), edges at the clipped box's
// centre - s / 2 (floored) + k * s; each pixel of the box takes the mean of its whole cell in the image.
QRgb pixelatedLevel(const QImage& image, const QRectF& box, int x, int y) {
    const int s = std::max(20, int(std::lround(20 * box.height() / 32)));
    const QPointF centre = box.intersected(QRectF(image.rect())).center();
    const int ax = int(std::floor(centre.x() - s / 2.0)), ay = int(std::floor(centre.y() - s / 2.0));
    auto cellStart = [s](int v, int a) { return a + int(std::floor(double(v - a) / s)) * s; };
    const QRect cell = QRect(cellStart(x, ax), cellStart(y, ay), s, s).intersected(image.rect());
    long sum = 0;
    for (int cy = cell.top(); cy <= cell.bottom(); ++cy)
        for (int cx = cell.left(); cx <= cell.right(); ++cx) sum += qRed(image.pixel(cx, cy));
    return grey(int(std::floor(double(sum) / (cell.width() * cell.height()) + 0.5)));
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
        return pixelatedLevel(image, c.box, x, y);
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
        PlacementCase{"leftEdgeOdd", QRectF(-4, 10, 9, 13), QRect(0, 10, 5, 13)},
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

TEST(FilterMarkupsPixelate, CellsOfTwentyCentredOnTheBoxTakeTheMeanOfTheirWholeArea) {
    const QImage image = ramp();
    // Box centre (60, 20): cell edges at 10, 30, ... 110 across and 10, 30 down, so five whole cells.
    const QImage out = FilterMarkups::pixelate(image, QRectF(10, 10, 100, 20));
    auto cellMean = [](int left) {
        long sum = 0;
        for (int y = 10; y < 30; ++y)
            for (int x = left; x < left + 20; ++x) sum += level(x, y);
        return grey(int(std::floor(sum / 400.0 + 0.5)));
    };
    EXPECT_TRUE(pixelsMatch(out, [&](int x, int y) {
        if (x < 10 || x >= 110 || y < 10 || y >= 30) return grey(level(x, y));
        return cellMean(10 + (x - 10) / 20 * 20);
    }));
}

// A lone "I": a 4-pixel stem in a box 6 wide and 40 tall. Every hiding mark covers a box widened to 24 px
// about the stem (0.6 of its height), so neither a dark bar of the ink nor a bar of the mark's own colour keeps
// the letter's shape; pixelate reads the white around the stem in cells of 25, blur at 10.
TEST(FilterMarkupsNarrowBox, ALoneLetterIsNotLeftAsABarOfItsShape) {
    const QRectF box(50, 40, 6, 40);
    const QImage image = testsupport::greyPattern(200, 100, [](int x, int y) {
        return x >= 51 && x < 55 && y >= 42 && y < 78 ? 0 : 255;
    });
    const QRect hidden(41, 40, 24, 40);  // centre 53, 24 wide
    for (const auto& [name, out] : {std::pair{"pixelate", FilterMarkups::pixelate(image, box)},
                                    std::pair{"blur", FilterMarkups::blur(image, box, 8)}}) {
        int darkest = 255;
        for (int y = 40; y < 80; ++y)
            for (int x = 50; x < 56; ++x) darkest = std::min(darkest, qRed(out.pixel(x, y)));
        EXPECT_GE(darkest, 200) << name;
        EXPECT_TRUE(pixelsMatch(out, [&](int x, int y) {
            return hidden.contains(x, y) ? out.pixel(x, y) : image.pixel(x, y);
        })) << name << ": only the widened box changes";
    }
    const QImage redacted = ShapeMarkups::redact(image, box, MarkupPreferences{}, Qt::black);
    for (int x = 0; x < 200; ++x)
        EXPECT_EQ(qRed(redacted.pixel(x, 60)) == 0, x >= 41 && x < 65) << "redacted across the widened box at " << x;
}

struct HidingCase {
    QRectF box;
    QRectF hidden;
};

class HidingBoxRule : public ::testing::TestWithParam<HidingCase> {};

TEST_P(HidingBoxRule, OnlyBoxesNarrowerThanTheHidingAspectWidenAboutTheirCentre) {
    EXPECT_EQ(FilterMarkups::hidingBox(GetParam().box), GetParam().hidden);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, HidingBoxRule,
    ::testing::Values(HidingCase{QRectF(50, 40, 6, 40), QRectF(41, 40, 24, 40)},     // a lone "I"
                      HidingCase{QRectF(10, 0, 30, 200), QRectF(-35, 0, 120, 200)},  // past the image's edge too
                      HidingCase{QRectF(10, 10, 24, 40), QRectF(10, 10, 24, 40)},    // exactly the aspect
                      HidingCase{QRectF(10, 10, 100, 20), QRectF(10, 10, 100, 20)},  // a word
                      HidingCase{QRectF(10, 10, 0, 20), QRectF(10, 10, 0, 20)}));    // empty stays empty

// ---- strength follows the text ----

struct StrengthCase {
    double boxHeight;
    int setting;       // blur radius
    double radius;     // the radius used
    int cell;          // pixellate cell side
};

class FilterStrength : public ::testing::TestWithParam<StrengthCase> {};

TEST_P(FilterStrength, GrowsWithTheBoxHeightAndNeverFallsBelowTheSetting) {
    const StrengthCase c = GetParam();
    // A wide box and a narrow one of the same height get the same strength: the height is the text's size.
    for (const double width : {4.0, 400.0}) {
        const QRectF box(10, 10, width, c.boxHeight);
        EXPECT_DOUBLE_EQ(FilterMarkups::scaledBlurRadius(c.setting, box), c.radius) << width;
        EXPECT_EQ(FilterMarkups::scaledPixellateScale(box), c.cell) << width;
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, FilterStrength,
                         ::testing::Values(StrengthCase{1, 8, 8, 20},       // tiny box: the settings as they are
                                           StrengthCase{12, 8, 8, 20},      // desktop text
                                           StrengthCase{32, 4, 4, 20},      // the reference height
                                           StrengthCase{32, 8, 8, 20},
                                           StrengthCase{32, 40, 40, 20},
                                           StrengthCase{48, 8, 12, 30},
                                           StrengthCase{150, 8, 37.5, 94},  // large type
                                           StrengthCase{150, 40, 187.5, 94},
                                           StrengthCase{600, 8, 150, 375},  // a line of a poster
                                           StrengthCase{-64, 8, 16, 40}),   // a box given bottom up
                         [](const auto& info) {
                             return "height" + std::to_string(int(std::abs(info.param.boxHeight))) + "radius" +
                                    std::to_string(info.param.setting) + (info.param.boxHeight < 0 ? "flipped" : "");
                         });

// The same word-like mark (2-pixel strokes every 6 pixels in a 60 x 32 box) drawn at 1x and at 5x: at the
// default settings the large one keeps no more contrast than the small one.
const QRectF smallWord(40, 30, 60, 32);
int strokeLevel(int x, int y, int k) {
    return smallWord.contains((x + 0.5) / k, (y + 0.5) / k) && (x / k) % 6 < 2 && y / k >= 36 && y / k < 56 ? 0 : 255;
}

int contrastIn(const QImage& image, const QRect& box) {
    int low = 255, high = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            low = std::min(low, qRed(image.pixel(x, y)));
            high = std::max(high, qRed(image.pixel(x, y)));
        }
    return high - low;
}

TEST(FilterStrengthOnText, ALargeWordKeepsNoMoreContrastThanASmallOne) {
    constexpr int k = 5;
    const QImage small = testsupport::greyPattern(200, 100, [](int x, int y) { return strokeLevel(x, y, 1); });
    const QImage large = testsupport::greyPattern(200 * k, 100 * k, [](int x, int y) { return strokeLevel(x, y, k); });
    const QRectF largeWord(smallWord.topLeft() * k, smallWord.size() * k);
    const int smallBlurred = contrastIn(FilterMarkups::blur(small, smallWord, 8), smallWord.toRect());
    const int largeBlurred = contrastIn(FilterMarkups::blur(large, largeWord, 8), largeWord.toRect());
    EXPECT_LT(smallBlurred, 100);
    EXPECT_LE(largeBlurred, smallBlurred + 8);
    const int smallPixelated = contrastIn(FilterMarkups::pixelate(small, smallWord), smallWord.toRect());
    const int largePixelated = contrastIn(FilterMarkups::pixelate(large, largeWord), largeWord.toRect());
    EXPECT_LE(largePixelated, smallPixelated + 2);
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
        // Past a couple of levels the wide blurs, run on a reduced copy, may round to the same contrast.
        EXPECT_TRUE(now < previous || now <= 2) << radius << ": " << now << " after " << previous;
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
