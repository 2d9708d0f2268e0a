/*
 * Tests ImageFilters: the Gaussian blur's margin and output size, its kernel shape, the fade at
 * its edges, the area blur compared with a whole-image blur, and how the area blur treats pixels
 * past the image. It then checks pixellation with cells anchored on a centre point, colour
 * inversion that keeps alpha, and filters looked up by name. Expected values are worked out in the
 * tests themselves, as normalised Gaussian weights or cell means, and compared with pixelsMatch or
 * within half a level.
 */
#include "platform/ImageFilters.h"

#include "support/PixelChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

using platform::ImageFilters;
using testsupport::pixelsMatch;

// ---- Gaussian blur ----

struct MarginCase {
    double radius;
    int margin;
};

class BlurMargin : public ::testing::TestWithParam<MarginCase> {};

// The output must be exactly the input grown by the margin on each side, for example 30 + 2 x 24 =
// 78 wide at radius 8.
TEST_P(BlurMargin, OutputGrowsByThreeDeviationsOnEverySide) {
    const MarginCase c = GetParam();
    EXPECT_EQ(ImageFilters::gaussianBlurMargin(c.radius), c.margin);
    // Only the 1e12 case, with its margin of 3000, skips the blur; radius 40 with margin 120 still
    // runs it.
    if (c.margin > 200) return;  // the largest kernels are slow to run for nothing new
    const QImage out = ImageFilters::gaussianBlur(testsupport::flatGrey(128, 30, 10), c.radius);
    EXPECT_EQ(out.size(), QSize(30 + 2 * c.margin, 10 + 2 * c.margin));
    EXPECT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
}

// Radius 1 gives 3 and 2.5 gives 8 (3 x 2.5 = 7.5, rounded up). Zero, negative, NaN and infinite
// radii give no margin, and 1e12 is held at 3000.
INSTANTIATE_TEST_SUITE_P(Radii, BlurMargin,
                         ::testing::Values(MarginCase{1, 3}, MarginCase{2.5, 8}, MarginCase{8, 24}, MarginCase{40, 120},
                                           MarginCase{0, 0}, MarginCase{-4, 0},
                                           MarginCase{std::numeric_limits<double>::quiet_NaN(), 0},
                                           MarginCase{std::numeric_limits<double>::infinity(), 0},
                                           MarginCase{1e12, 3000}));

TEST(ImageFiltersBlur, OnePixelSpreadsAsTheNormalisedKernel) {
    QImage dot(1, 1, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::white);
    const double sigma = 4;
    const QImage out = ImageFilters::gaussianBlur(dot, sigma);
    const int m = ImageFilters::gaussianBlurMargin(sigma);
    ASSERT_EQ(out.size(), QSize(2 * m + 1, 2 * m + 1));

    double norm = 0;
    // norm sums the one-dimensional weights over -m..m. A two-dimensional weight is the product of
    // two of them, so it is divided by norm squared.
    for (int k = -m; k <= m; ++k) norm += std::exp(-k * k / (2 * sigma * sigma));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const int dx = x - m, dy = y - m;
            const double weight = std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma)) / (norm * norm);
            const QRgb p = out.pixel(x, y);
            // Half a level for rounding to a byte, plus a hair for floating-point error.
            ASSERT_NEAR(qAlpha(p), 255 * weight, 0.5 + 1e-6) << x << "," << y;
            // Premultiplied white keeps red equal to alpha at any coverage.
            ASSERT_EQ(qRed(p), qAlpha(p)) << "white stays white where it is opaque at all";
        }
    // The margin shifts the input pixel to (m, m), where the kernel peaks.
    EXPECT_EQ(qAlpha(out.pixel(m, m)), int(std::lround(255 / (norm * norm)))) << "the peak sits where the pixel was";
}

TEST(ImageFiltersBlur, FlatInteriorStaysAndEdgesFadeToTransparent) {
    const double sigma = 2;
    // The margin is 3 x sigma = 6, so the 60 x 60 input comes out 72 x 72.
    const int m = 6;
    const QImage out = ImageFilters::gaussianBlur(testsupport::flatGrey(200, 60, 60), sigma);
    ASSERT_EQ(out.size(), QSize(72, 72));
    // Far from the edges the flat colour is untouched.
    for (int y = m + 10; y < m + 50; ++y)
        for (int x = m + 10; x < m + 50; ++x) ASSERT_EQ(out.pixel(x, y), qRgb(200, 200, 200)) << x << "," << y;

    // On a middle row, coverage across the image is the kernel's share that falls on the input's 60 columns.
    std::vector<double> g;
    double norm = 0;
    // emplace_back returns the new element, so each weight is stored and added to norm in one
    // step.
    for (int k = -m; k <= m; ++k) norm += g.emplace_back(std::exp(-k * k / (2 * sigma * sigma)));
    const int row = 36;
    for (int x = 0; x < out.width(); ++x) {
        double coverage = 0;
        for (int k = -m; k <= m; ++k)
            if (const int source = x - m + k; source >= 0 && source < 60) coverage += g[size_t(k + m)] / norm;
        const QRgb p = out.pixel(x, row);
        EXPECT_NEAR(qAlpha(p), 255 * coverage, 0.5 + 1e-6) << x;
        // Red is stored premultiplied, so it scales with coverage just as alpha does.
        EXPECT_NEAR(qRed(p), 200 * coverage, 0.5 + 1e-6) << x;
    }
    EXPECT_LE(qAlpha(out.pixel(0, row)), 1) << "faded to (almost) nothing at the margin's outer edge";
}

// The area blur reads the image's own pixels around the area, so well inside the image it agrees with the
// whole image's blur; from minReducedAreaBlurRadius up it is computed on a reduced copy and stays within a few
// levels of it.
TEST(ImageFiltersBlur, AreaBlurMatchesTheWholeImagesBlurAtEveryRadius) {
    // Opaque bands of 40 and 220 changing every 7 columns and 5 rows, with a small jitter from x
    // times y mod 13.
    const QImage input = testsupport::greyPattern(400, 300, [](int x, int y) {
        return ((x / 7 + y / 5) % 2 ? 40 : 220) + (x * y) % 13;
    });
    const QRect area(150, 120, 100, 60);
    for (const double radius : {4.0, 8.0, 12.0, 16.0, 24.0, 40.0}) {
        const int m = ImageFilters::gaussianBlurMargin(radius);
        // The whole image's blur is shifted by the margin, so the area moved by (m, m) picks out
        // the same pixels.
        const QImage exact = ImageFilters::gaussianBlur(input, radius).copy(area.translated(m, m));
        const QImage out = ImageFilters::gaussianBlurArea(input, area, radius);
        ASSERT_EQ(out.size(), area.size()) << radius;
        int worst = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) {
                worst = std::max(worst, std::abs(qRed(out.pixel(x, y)) - qRed(exact.pixel(x, y))));
                // The area blur reads real pixels around the area, so no transparency leaks in.
                ASSERT_EQ(qAlpha(out.pixel(x, y)), 255) << radius;
            }
        // Below minReducedAreaBlurRadius the difference may be 1 level; from it up, where a
        // reduced copy is used, it may be 3.
        EXPECT_LE(worst, radius < ImageFilters::minReducedAreaBlurRadius ? 1 : 3) << "radius " << radius;
    }
}

TEST(ImageFiltersBlur, AreaBlurRepeatsTheEdgePixelsPastTheImage) {
    // Left half dark, right half light, the area past every edge. Past the edges the edge pixels repeat, so
    // the two sides stay symmetric about the middle grey at any radius; a transparent or black surround
    // would darken both.
    const QImage input = testsupport::greyPattern(120, 80, [](int x, int) { return x < 60 ? 20 : 230; });
    for (const double radius : {6.0, 30.0, 200.0}) {
        // An area larger than the image is clipped to it, which is why the output is 120 x 80.
        const QImage out = ImageFilters::gaussianBlurArea(input, QRect(-10, -10, 200, 200), radius);
        ASSERT_EQ(out.size(), QSize(120, 80)) << radius;
        for (const int y : {0, 40, 79}) {
            const QRgb left = out.pixel(0, y), right = out.pixel(119, y);
            EXPECT_EQ(qAlpha(left), 255);
            EXPECT_LT(qRed(left), qRed(right)) << radius;
            // Dark 20 and light 230 sum to 250, and mirrored repetition keeps each pair on that
            // sum within 4 levels.
            EXPECT_NEAR(qRed(left) + qRed(right), 250, 4) << radius << " at row " << y;
        }
    }
}

TEST(ImageFiltersBlur, NullInNullOut) { EXPECT_TRUE(ImageFilters::gaussianBlur(QImage(), 8).isNull()); }

// ---- Pixellate ----

struct AnchorCase {
    QPoint center;
    int scale;
    std::vector<int> columnEdges;  // cell edges inside a 50 x 30 input
    std::vector<int> rowEdges;
};

class PixellateGrid : public ::testing::TestWithParam<AnchorCase> {};

// Counts the edges at or before v: with edges {10, 30}, v = 25 lies in cell 1 and v = 30 in cell
// 2.
int cellIndex(int v, const std::vector<int>& edges) {
    int i = 0;
    for (int e : edges)
        if (v >= e) ++i;
    return i;
}

TEST_P(PixellateGrid, CellsAreAnchoredOnTheCentreAndTakeTheirMean) {
    const AnchorCase c = GetParam();
    const QImage input = testsupport::greyPattern(50, 30, [](int x, int y) { return (x * 5 + y * 3) % 256; });
    const QImage out = ImageFilters::pixellate(input, c.scale, c.center);
    ASSERT_EQ(out.size(), input.size());

    // Expected: the rounded mean of the input over each cell.
    std::map<std::pair<int, int>, std::pair<long, int>> sums;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x) {
            auto& s = sums[{cellIndex(x, c.columnEdges), cellIndex(y, c.rowEdges)}];
            s.first += qRed(input.pixel(x, y));
            s.second += 1;
        }
    EXPECT_TRUE(pixelsMatch(out, [&](int x, int y) {
        const auto& s = sums[{cellIndex(x, c.columnEdges), cellIndex(y, c.rowEdges)}];
        const int v = int(std::lround(double(s.first) / s.second));
        return qRgb(v, v, v);
    }));
}

// Edges fall at the centre mod the scale. (-3, 7) with 10 puts them at 7, 17 and so on. (150, 150)
// with 100 puts the first at 50, which is no edge inside 50 columns or 30 rows, so the whole image
// is one cell.
INSTANTIATE_TEST_SUITE_P(
    Anchors, PixellateGrid,
    ::testing::Values(
        // The default centre (150, 150) with cells of 20 puts edges at 10, 30, 50, ...
        AnchorCase{ImageFilters::defaultPixellateCenter, 20, {10, 30}, {10}},
        AnchorCase{QPoint(0, 0), 20, {20, 40}, {20}},
        AnchorCase{QPoint(-3, 7), 10, {7, 17, 27, 37, 47}, {7, 17, 27}},
        AnchorCase{QPoint(150, 150), 100, {}, {}}));

// A scale of 0 must return every pixel unchanged.
TEST(ImageFiltersPixellate, ScaleBelowOneCopies) {
    const QImage input = testsupport::greyPattern(20, 10, [](int x, int y) { return x * 10 + y; });
    EXPECT_TRUE(pixelsMatch(ImageFilters::pixellate(input, 0), [&](int x, int y) { return input.pixel(x, y); }));
}

// ---- Colour invert ----

struct InvertCase {
    QRgb in;   // straight colour
    QRgb out;  // straight colour
};

class ColorInvert : public ::testing::TestWithParam<InvertCase> {};

TEST_P(ColorInvert, FlipsColourKeepsAlpha) {
    const InvertCase c = GetParam();
    QImage input(3, 2, QImage::Format_ARGB32);
    input.fill(c.in);
    const QImage out = ImageFilters::colorInvert(input);
    ASSERT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
    const QImage straight = out.convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(pixelsMatch(straight, [&](int, int) { return c.out; }));
}

// Each channel becomes 255 minus itself, so 128 becomes 127. A fully transparent pixel comes back
// as all zero because premultiplied storage holds no colour at alpha 0.
INSTANTIATE_TEST_SUITE_P(Colours, ColorInvert,
                         ::testing::Values(InvertCase{qRgb(128, 128, 128), qRgb(127, 127, 127)},
                                           InvertCase{qRgb(0, 122, 255), qRgb(255, 133, 0)},
                                           InvertCase{qRgba(255, 0, 0, 255), qRgba(0, 255, 255, 255)},
                                           InvertCase{qRgba(255, 0, 0, 0), qRgba(0, 0, 0, 0)},
                                           InvertCase{qRgba(255, 0, 51, 255), qRgba(0, 255, 204, 255)}));

TEST(ImageFiltersInvert, HalfTransparentStaysHalfTransparent) {
    QImage input(1, 1, QImage::Format_ARGB32);
    input.setPixel(0, 0, qRgba(255, 0, 0, 128));
    const QRgb out = ImageFilters::colorInvert(input).convertToFormat(QImage::Format_ARGB32).pixel(0, 0);
    EXPECT_EQ(qAlpha(out), 128);
    EXPECT_EQ(qRed(out), 0);
    EXPECT_NEAR(qGreen(out), 255, 1);  // premultiplied storage rounds at half coverage
    EXPECT_NEAR(qBlue(out), 255, 1);
}

// An opaque channel v returns as 255 - (255 - v) = v.
TEST(ImageFiltersInvert, InvertingTwiceRestoresOpaquePixels) {
    const QImage input = testsupport::greyPattern(16, 16, [](int x, int y) { return x * 16 + y; });
    const QImage twice = ImageFilters::colorInvert(ImageFilters::colorInvert(input));
    EXPECT_TRUE(pixelsMatch(twice, [&](int x, int y) { return input.pixel(x, y); }));
}

}  // namespace

// Filters made by name take the platform's inputs; the shadow's offset points up there.
TEST(ImageFiltersByName, ShadowEffectTakesItsInputsByKeyWithTheOffsetPointingUp) {
    QImage square(20, 20, QImage::Format_ARGB32_Premultiplied);
    square.fill(QColor(10, 200, 30));
    // byName gives a callable that is empty when no filter has that name.
    const auto filter = ImageFilters::byName(QStringLiteral("CIShadowEffect"));
    ASSERT_TRUE(filter);
    const QColor colour(0, 0, 0, 128);
    // Both a size and a point are accepted as the offset. The (2, 2) given by name becomes (2, -2)
    // in the direct call, so the y sign is flipped.
    for (const QVariant& offset : {QVariant(QSizeF(2, 2)), QVariant(QPointF(2, 2))}) {
        const QImage named = filter(square, {{QStringLiteral("inputColor"), colour},
                                             {QStringLiteral("inputRadius"), 5.0},
                                             {QStringLiteral("inputOffset"), offset}});
        EXPECT_EQ(named, ImageFilters::shadowEffect(square, colour, 5, QPointF(2, -2)));
    }
}

TEST(ImageFiltersByName, UnknownAndRemovedNamesGiveNoFilterUntilRestored) {
    EXPECT_FALSE(ImageFilters::byName(QStringLiteral("NoSuchFilter")));
    // The removal lasts until restoreNamedFiltersForTesting, which this test calls so later tests
    // see the full set.
    ImageFilters::removeNamedFilterForTesting(QStringLiteral("CIShadowEffect"));
    EXPECT_FALSE(ImageFilters::byName(QStringLiteral("CIShadowEffect")));
    ImageFilters::restoreNamedFiltersForTesting();
    EXPECT_TRUE(ImageFilters::byName(QStringLiteral("CIShadowEffect")));
}
