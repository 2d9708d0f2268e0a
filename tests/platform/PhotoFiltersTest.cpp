#include "platform/ImageFilters.h"

#include "support/PixelChecks.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <functional>
#include <map>
#include <vector>
#include <string>

namespace {

using platform::ImageFilters;
using Effect = ImageFilters::PhotoEffect;
using testsupport::near;

QImage flat(QRgb colour, int w = 8, int h = 6) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QRgb straightAt(const QImage& image, int x, int y) {
    return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

// The header's formulas, written out again in doubles, as the reference the tables are checked against.
using Rgb = std::array<double, 3>;
double lumaOf(const Rgb& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; }
Rgb sat(const Rgb& c, double s) {
    const double y = lumaOf(c);
    return {y + s * (c[0] - y), y + s * (c[1] - y), y + s * (c[2] - y)};
}
Rgb reference(Effect effect, const Rgb& c) {
    const double y = lumaOf(c);
    switch (effect) {
    case Effect::noir: {
        const double v = y + 0.8 * (3 * y * y - 2 * y * y * y - y);
        return {v, v, v};
    }
    case Effect::mono: return {0.08 + 0.84 * y, 0.08 + 0.84 * y, 0.08 + 0.84 * y};
    case Effect::tonal: return {y, y, y};
    case Effect::fade: {
        const Rgb m = sat(c, 0.6);
        return {0.10 + 0.84 * m[0], 0.08 + 0.84 * m[1], 0.06 + 0.84 * m[2]};
    }
    case Effect::instant: {
        const Rgb m = sat(c, 0.85);
        return {0.05 + 0.95 * std::pow(std::clamp(m[0], 0.0, 1.0), 0.9), 0.03 + 0.92 * m[1], 0.10 + 0.78 * m[2]};
    }
    case Effect::process: {
        const Rgb m = sat(c, 0.85);
        return {0.5 + 0.9 * (m[0] - 0.5) - 0.04, 0.5 + 0.9 * (m[1] - 0.5) + 0.01, 0.5 + 0.9 * (m[2] - 0.5) + 0.07};
    }
    case Effect::transfer: return {std::pow(c[0], 0.85), std::pow(c[1], 0.92), 0.02 + 0.92 * c[2]};
    }
    return c;
}
QRgb toRgb(const Rgb& c) {
    auto level = [](double v) { return int(std::floor(255 * std::clamp(v, 0.0, 1.0) + 0.5)); };
    return qRgb(level(c[0]), level(c[1]), level(c[2]));
}
Rgb fromRgb(QRgb c) { return {qRed(c) / 255.0, qGreen(c) / 255.0, qBlue(c) / 255.0}; }

const char* effectName(Effect e) {
    constexpr const char* names[] = {"noir", "fade", "instant", "mono", "process", "tonal", "transfer"};
    return names[int(e)];
}

// ---- photo effects: each effect on a chart of flat colours matches its written formula ----

class PhotoEffectTable : public ::testing::TestWithParam<Effect> {};

TEST_P(PhotoEffectTable, FlatColoursFollowTheWrittenCurve) {
    const QRgb chart[] = {qRgb(0, 0, 0),     qRgb(255, 255, 255), qRgb(128, 128, 128), qRgb(64, 64, 64),
                          qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 160, 70),    qRgb(30, 60, 220)};
    for (QRgb in : chart) {
        const QImage out = ImageFilters::photoEffect(flat(in), GetParam());
        ASSERT_EQ(out.size(), QSize(8, 6));
        const QRgb got = straightAt(out, 3, 2);
        const QRgb want = toRgb(reference(GetParam(), fromRgb(in)));
        // The curve table steps in 1/16 of a level, so one level of slack.
        EXPECT_TRUE(near(got, want, 1)) << testsupport::rgbaText(in).toStdString() << " -> "
                                        << testsupport::rgbaText(got).toStdString() << " want "
                                        << testsupport::rgbaText(want).toStdString();
    }
}

TEST_P(PhotoEffectTable, KeepsSizeAndCoverage) {
    QImage input(5, 4, QImage::Format_ARGB32);
    input.fill(qRgba(200, 100, 50, 128));
    input.setPixel(0, 0, qRgba(0, 0, 0, 0));
    const QImage out = ImageFilters::photoEffect(input, GetParam());
    EXPECT_EQ(out.size(), input.size());
    EXPECT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(out.pixel(2, 2)), 128);
    EXPECT_EQ(out.pixel(0, 0), 0u);
    EXPECT_TRUE(ImageFilters::photoEffect(QImage(), GetParam()).isNull());
}

INSTANTIATE_TEST_SUITE_P(Effects, PhotoEffectTable,
                         ::testing::Values(Effect::noir, Effect::fade, Effect::instant, Effect::mono, Effect::process,
                                           Effect::tonal, Effect::transfer),
                         [](const auto& info) { return std::string(effectName(info.param)); });

// What each name promises, on the chart.
TEST(PhotoEffectLooks, GreyEffectsAreGreyAndDifferInContrast) {
    for (Effect e : {Effect::noir, Effect::mono, Effect::tonal}) {
        const QRgb out = straightAt(ImageFilters::photoEffect(flat(qRgb(30, 160, 220)), e), 0, 0);
        EXPECT_TRUE(qRed(out) == qGreen(out) && qGreen(out) == qBlue(out)) << effectName(e);
    }
    auto level = [](Effect e, int grey) {
        return qRed(straightAt(ImageFilters::photoEffect(flat(qRgb(grey, grey, grey)), e), 0, 0));
    };
    EXPECT_EQ(level(Effect::tonal, 128), 128);
    EXPECT_LT(level(Effect::noir, 64), 64);     // deeper shadows
    EXPECT_GT(level(Effect::noir, 192), 192);   // brighter highlights
    EXPECT_GE(level(Effect::mono, 0), 18);      // lifted black
    EXPECT_LE(level(Effect::mono, 255), 237);   // dimmed white
}

TEST(PhotoEffectLooks, VintageEffectsTintAndSoften) {
    auto at = [](Effect e, QRgb c) { return straightAt(ImageFilters::photoEffect(flat(c), e), 0, 0); };
    const QRgb grey = qRgb(128, 128, 128);
    EXPECT_GT(qBlue(at(Effect::process, grey)), qRed(at(Effect::process, grey)));    // cool
    EXPECT_GT(qRed(at(Effect::transfer, grey)), qBlue(at(Effect::transfer, grey)));  // warm
    EXPECT_GT(qRed(at(Effect::transfer, grey)), 128);                                // and brighter
    EXPECT_GT(qRed(at(Effect::instant, grey)), qBlue(at(Effect::instant, grey)));
    EXPECT_GT(qRed(at(Effect::fade, qRgb(0, 0, 0))), 0);  // faded blacks
    const QRgb fadedRed = at(Effect::fade, qRgb(255, 0, 0));
    EXPECT_LT(qRed(fadedRed) - qGreen(fadedRed), 255 * 0.6);  // less saturated
}

TEST(PhotoEffectLooks, EffectsAreSwappableTables) {
    // A replacement table applies through the same code: here one that swaps red and blue.
    const ImageFilters::ColourEffect swap{{{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}},
                                          {0, 0, 0},
                                          {[](double x) { return x; }, [](double x) { return x; }, [](double x) { return x; }}};
    EXPECT_EQ(straightAt(ImageFilters::colourEffect(flat(qRgb(10, 20, 30)), swap), 1, 1), qRgb(30, 20, 10));
}

// ---- sepia tone ----

struct SepiaCase {
    QRgb in;
    double intensity;
    QRgb out;
};

class SepiaTone : public ::testing::TestWithParam<SepiaCase> {};

TEST_P(SepiaTone, MixesTowardsTheWarmMonochrome) {
    const SepiaCase c = GetParam();
    const QImage out = ImageFilters::sepiaTone(flat(c.in, 7, 3), c.intensity);
    EXPECT_EQ(out.size(), QSize(7, 3));
    EXPECT_TRUE(near(straightAt(out, 6, 2), c.out, 1)) << testsupport::rgbaText(straightAt(out, 6, 2)).toStdString();
}

// Y of (100, 150, 200) = 0.299*100 + 0.587*150 + 0.114*200 = 140.75; sepia (168.9, 140.75, 112.6).
INSTANTIATE_TEST_SUITE_P(Cases, SepiaTone,
                         ::testing::Values(SepiaCase{qRgb(255, 255, 255), 0.5, qRgb(255, 255, 230)},
                                           SepiaCase{qRgb(0, 0, 0), 0.5, qRgb(0, 0, 0)},
                                           SepiaCase{qRgb(100, 150, 200), 0.0, qRgb(100, 150, 200)},
                                           SepiaCase{qRgb(100, 150, 200), 1.0, qRgb(169, 141, 113)},
                                           SepiaCase{qRgb(100, 150, 200), 0.5, qRgb(134, 145, 156)},
                                           SepiaCase{qRgb(100, 150, 200), 7.0, qRgb(169, 141, 113)}));

// ---- hexagonal pixellate ----

// Vertical stripes 1 px wide of two levels, so every cell's mean depends on exactly which pixels it holds.
QImage stripes(int w, int h) {
    return testsupport::greyPattern(w, h, [](int x, int) { return x % 2 ? 200 : 40; });
}

struct HexCase {
    double scale;
    QPointF centre;
};

class HexagonalGrid : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexagonalGrid, EachCellIsTheMeanOfItsNearestCentrePixels) {
    const QImage input = stripes(97, 83);
    const double scale = GetParam().scale;
    const QPointF centre = GetParam().centre;
    const QImage out = ImageFilters::hexagonalPixellate(input, scale, centre);
    ASSERT_EQ(out.size(), input.size());
    // Brute force: assign each pixel centre to its nearest lattice point.
    const double rowStep = scale * std::sqrt(3.0) / 2;
    auto nearest = [&](int x, int y) {
        const double px = x + 0.5, py = y + 0.5;
        double best = 1e18;
        std::pair<int, int> cell;
        for (int j = -40; j <= 40; ++j)
            for (int i = -60; i <= 60; ++i) {
                const double cx = centre.x() + i * scale + j * scale / 2, cy = centre.y() + j * rowStep;
                const double d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
                if (d < best - 1e-9) best = d, cell = {i, j};
            }
        return cell;
    };
    std::map<std::pair<int, int>, std::pair<long, long>> sums;  // level sum, count
    std::vector<std::pair<int, int>> cells(size_t(input.width() * input.height()));
    for (int y = 0; y < input.height(); ++y)
        for (int x = 0; x < input.width(); ++x) {
            const auto cell = nearest(x, y);
            cells[size_t(y * input.width() + x)] = cell;
            sums[cell].first += qRed(input.pixel(x, y));
            sums[cell].second += 1;
        }
    int bad = 0;
    for (int y = 0; y < input.height(); ++y)
        for (int x = 0; x < input.width(); ++x) {
            const auto& [sum, count] = sums[cells[size_t(y * input.width() + x)]];
            const int want = int((2 * sum + count) / (2 * count));
            if (qRed(out.pixel(x, y)) != want) ++bad;
        }
    // Pixels exactly halfway between two centres may go either way.
    EXPECT_LE(bad, input.width() * input.height() / 200);
    // Neighbouring centres along a row are distinct cells.
    EXPECT_NE(nearest(int(centre.x()), int(centre.y())), nearest(int(centre.x() + scale), int(centre.y())));
}

// Anchors inside, above-left and far below the picture; cells from a few pixels to wider than the picture.
// Off-grid numbers, so no pixel centre lies exactly between two cell centres (those may go either way).
INSTANTIATE_TEST_SUITE_P(Grids, HexagonalGrid,
                         ::testing::Values(HexCase{12, {30, 20}}, HexCase{4.7312, {0.3137, 0.1729}}, HexCase{33.3, {-200.37, 300.21}},
                                           HexCase{20, {150, 83 - 150}}, HexCase{150.7, {40.23, 40.11}}));

TEST(HexagonalPixellate, FlatImagesStayFlatAndSmallScalesCopy) {
    const QImage grey = testsupport::flatGrey(90, 50, 40);
    EXPECT_TRUE(testsupport::pixelsMatch(ImageFilters::hexagonalPixellate(grey, 20), [](int, int) { return qRgb(90, 90, 90); }));
    const QImage input = stripes(20, 10);
    EXPECT_TRUE(testsupport::pixelsMatch(ImageFilters::hexagonalPixellate(input, 0.5),
                                         [&](int x, int y) { return input.pixel(x, y); }));
    EXPECT_TRUE(ImageFilters::hexagonalPixellate(QImage(), 20).isNull());
}

// ---- the reduced-resolution blur ----

TEST(GaussianBlurReduced, MatchesTheExactBlurWithinTwoLevels) {
    // A small picture with a hard edge inside and a gradient, on a transparent surround.
    QImage input = testsupport::greyPattern(70, 50, [](int x, int y) { return x < 35 ? 30 : 100 + 2 * y; });
    for (double radius : {16.0, 20.0, 40.0}) {
        const QImage exact = ImageFilters::gaussianBlur(input, radius);
        const QImage reduced = ImageFilters::gaussianBlurReduced(input, radius);
        ASSERT_EQ(reduced.size(), exact.size()) << radius;
        int worst = 0;
        for (int y = 0; y < exact.height(); ++y)
            for (int x = 0; x < exact.width(); ++x) {
                const QRgb a = exact.pixel(x, y), b = reduced.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        EXPECT_LE(worst, 2) << "radius " << radius;
    }
}

TEST(GaussianBlurReduced, FlatSourceGrowsAndFadesOut) {
    const QImage out = ImageFilters::gaussianBlurReduced(testsupport::flatGrey(128, 400, 300), 20);
    ASSERT_EQ(out.size(), QSize(520, 420));
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
    EXPECT_NEAR(qAlpha(out.pixel(60, 210)), 128, 3);   // half covered at the old edge
    EXPECT_NEAR(qAlpha(out.pixel(60, 60)), 64, 3);     // a quarter at the old corner
    EXPECT_EQ(out.pixel(260, 210), qRgb(128, 128, 128));  // 7.5 deviations from any edge: untouched
    // Narrow radii are the exact blur itself.
    const QImage small = testsupport::flatGrey(90, 30, 20);
    EXPECT_EQ(ImageFilters::gaussianBlurReduced(small, 6), ImageFilters::gaussianBlur(small, 6));
}

// ---- shadow ----

TEST(ShadowEffect, ShadowFallsAtTheOffsetUnderTheInput) {
    QPoint origin;
    const QImage input = flat(qRgb(255, 0, 0), 20, 20);
    const QImage out = ImageFilters::shadowEffect(input, QColor(0, 0, 0, 128), 5, QPointF(2, 2), &origin);
    const int m = ImageFilters::gaussianBlurMargin(5);  // 15
    // The shadow's rect, the input grown by m and moved by (2, 2), holds the input's rect.
    EXPECT_EQ(out.size(), QSize(20 + 2 * m, 20 + 2 * m));
    EXPECT_EQ(origin, QPoint(m - 2, m - 2));
    EXPECT_EQ(out.pixel(origin.x() + 10, origin.y() + 10), qRgb(255, 0, 0));  // the input, on top and unmoved
    // Black, half strength at most, and heavier below-right (where it was moved) than above-left.
    const QRgb below = out.pixel(origin.x() + 10, origin.y() + 22);
    const QRgb above = out.pixel(origin.x() + 10, origin.y() - 2);
    EXPECT_EQ(qRed(below), 0);
    EXPECT_GT(qAlpha(below), qAlpha(above));
    EXPECT_LE(qAlpha(below), 128);
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
    EXPECT_TRUE(ImageFilters::shadowEffect(QImage(), Qt::black, 5, {}).isNull());
}

TEST(ShadowEffect, ShadowIsTheBlurredTintedCoverageWithTheInputOver) {
    // A half-transparent disc-ish block: its coverage varies, and the shadow shows through it.
    QImage input(24, 16, QImage::Format_ARGB32);
    input.fill(Qt::transparent);
    for (int y = 3; y < 13; ++y)
        for (int x = 4; x < 20; ++x) input.setPixel(x, y, qRgba(0, 200, 0, x < 12 ? 255 : 128));
    const QColor colour(0, 0, 255, 128);
    QPoint origin;
    const QImage out = ImageFilters::shadowEffect(input, colour, 3, QPointF(4, -3), &origin);
    // Reference: gaussianBlur of the coverage in the shadow's colour, moved, with the input painted over.
    QImage tint(input.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < input.height(); ++y)
        for (int x = 0; x < input.width(); ++x)
            tint.setPixel(x, y, qPremultiply(qRgba(0, 0, 255, (128 * qAlpha(input.pixel(x, y)) + 127) / 255)));
    const QImage blurred = ImageFilters::gaussianBlur(tint, 3);
    const int m = ImageFilters::gaussianBlurMargin(3);
    QImage want(out.size(), QImage::Format_ARGB32_Premultiplied);
    want.fill(Qt::transparent);
    QPainter painter(&want);
    painter.drawImage(origin + QPoint(4, -3) - QPoint(m, m), blurred);
    painter.drawImage(origin, input);
    painter.end();
    int worst = 0;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb a = out.pixel(x, y), b = want.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    EXPECT_LE(worst, 2);  // 8-bit blur against the float one, then one more rounding in the blend
    EXPECT_EQ(out.size(), QSize(24 + 2 * m, 16 + 2 * m));  // the moved shadow still holds the input
    EXPECT_EQ(origin, QPoint(m - 4, m + 3));
}

}  // namespace
