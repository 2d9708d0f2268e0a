/*
 * Pins down the arithmetic of Color and the free conversion functions. This covers HSL and HSB
 * components with hue as a fraction of a turn, the hueToChannel sector helper, and lightening and
 * brightening without clamping. It also covers gradients, inversion, alpha blending, sRGB relative
 * luminance and contrast ratio. Last come readableOn and legibleOn, which adjust a colour until it
 * reaches a 4.5 contrast ratio on a background. Parameterised suites hold the table-driven cases,
 * and round trips convert out and back and compare within a tolerance.
 */
#include "components/Color.h"
#include "components/ColorConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using quaystone::Color;
using quaystone::ColorScheme;

// Tolerance for a single conversion; comparisons after two chained conversions use 1e-9 instead.
constexpr double eps = 1e-12;

struct HslCase {
    const char* name;
    Color::RGB rgb;
    Color::HSL hsl;
};

class HslComponents : public ::testing::TestWithParam<HslCase> {};

TEST_P(HslComponents, HueIsAFractionOfATurn) {
    const HslCase& c = GetParam();
    const Color::HSL got = Color(c.rgb).hslComponents();
    EXPECT_NEAR(got.hue, c.hsl.hue, eps) << c.name;
    EXPECT_NEAR(got.saturation, c.hsl.saturation, eps) << c.name;
    EXPECT_NEAR(got.lightness, c.hsl.lightness, eps) << c.name;
    EXPECT_EQ(got.alpha, c.hsl.alpha) << c.name;
}

TEST_P(HslComponents, HslToRgbGivesTheColourBack) {
    const HslCase& c = GetParam();
    const Color::HSL hsl = Color(c.rgb).hslComponents();
    // The computed components are fed straight back, so for every case the two conversions must
    // undo each other.
    const Color::RGB back = quaystone::hslToRGB(hsl.hue, hsl.saturation, hsl.lightness, hsl.alpha);
    EXPECT_NEAR(back.red, c.rgb.red, 1e-9) << c.name;
    EXPECT_NEAR(back.green, c.rgb.green, 1e-9) << c.name;
    EXPECT_NEAR(back.blue, c.rgb.blue, 1e-9) << c.name;
    EXPECT_EQ(back.alpha, c.rgb.alpha) << c.name;
}

// Dark teal worked through: max 0.4 and min 0.1 give lightness 0.25 and chroma 0.3, so below half
// lightness saturation is 0.3 / 0.5 = 0.6. Green is largest, so hue is ((0.35 − 0.1) / 0.3 + 2) /
// 6 = 17/36.
INSTANTIATE_TEST_SUITE_P(
    Primaries, HslComponents,
    ::testing::Values(HslCase{"red", {1, 0, 0, 1}, {1, 1, 0.5, 1}},  // a full turn, not 0
                      HslCase{"green", {0, 1, 0, 1}, {1.0 / 3, 1, 0.5, 1}},
                      HslCase{"blue", {0, 0, 1, 0.5}, {2.0 / 3, 1, 0.5, 0.5}},
                      HslCase{"yellow", {1, 1, 0, 1}, {1.0 / 6, 1, 0.5, 1}},
                      HslCase{"magenta", {1, 0, 1, 1}, {5.0 / 6, 1, 0.5, 1}},
                      HslCase{"white", {1, 1, 1, 1}, {0, 0, 1, 1}},
                      HslCase{"black", {0, 0, 0, 1}, {0, 0, 0, 1}},
                      HslCase{"orange", {1, 0.5, 0, 1}, {1.0 / 12, 1, 0.5, 1}},
                      HslCase{"dark teal", {0.1, 0.4, 0.35, 1}, {17.0 / 36, 0.6, 0.25, 1}}));

TEST(HsbComponents, MatchTheUsualHueSaturationBrightness) {
    struct Case {
        Color::RGB rgb;
        Color::HSB hsb;
    };
    // For (1, 0, 0.5) red is largest, so the raw hue is (0 − 0.5) / 1 / 6 = −1/12, which wraps to
    // 11/12.
    const Case cases[] = {
        {{1, 0, 0, 1}, {0, 1, 1, 1}},
        {{0, 0.5, 0, 1}, {1.0 / 3, 1, 0.5, 1}},
        {{0.5, 0.5, 0.5, 0.3}, {0, 0, 0.5, 0.3}},  // greys have hue 0
        {{1, 0, 0.5, 1}, {11.0 / 12, 1, 1, 1}},
        {{0, 0, 0, 1}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const Color::HSB got = Color(c.rgb).hsbaComponents();
        EXPECT_NEAR(got.hue, c.hsb.hue, eps);
        EXPECT_NEAR(got.saturation, c.hsb.saturation, eps);
        EXPECT_NEAR(got.brightness, c.hsb.brightness, eps);
        EXPECT_EQ(got.alpha, c.hsb.alpha);
        const Color::RGB back = Color::hsb(got).rgbaComponents();
        EXPECT_NEAR(back.red, c.rgb.red, eps);
        EXPECT_NEAR(back.green, c.rgb.green, eps);
        EXPECT_NEAR(back.blue, c.rgb.blue, eps);
    }
}

TEST(HsbComponents, BrightenedAddsToBrightnessUnclampedAndKeepsHue) {
    const Color secondary = Color::sRGB(0.2, 0.1, 0.4, 0.8);
    const Color::HSB before = secondary.hsbaComponents();
    // Adding 0.05 to brightness moves only that component; hue, saturation and alpha are expected
    // unchanged.
    const Color::HSB after = secondary.brightened(0.05).hsbaComponents();
    EXPECT_NEAR(after.brightness, before.brightness + 0.05, eps);
    EXPECT_NEAR(after.hue, before.hue, eps);
    EXPECT_NEAR(after.saturation, before.saturation, eps);
    EXPECT_EQ(after.alpha, 0.8);
    // White brightened by 0.2 gives red 1.2, so no clamp to 1 applies; saturated(−0.5) takes full
    // saturation down to 0.5.
    EXPECT_NEAR(Color::sRGB(1, 1, 1).brightened(0.2).rgbaComponents().red, 1.2, eps);
    EXPECT_NEAR(Color::sRGB(1, 0, 0).saturated(-0.5).hsbaComponents().saturation, 0.5, eps);
}

TEST(HsbComponents, HueWrapsInsteadOfLeavingTheSectorTable) {
    // A hue of one full turn lands on red and −0.5 wraps to half a turn, cyan, so the sector index
    // stays inside its table.
    EXPECT_NEAR(Color::hsb(Color::HSB{1.0, 1, 1, 1}).rgbaComponents().red, 1.0, eps);
    EXPECT_NEAR(Color::hsb(Color::HSB{-0.5, 1, 1, 1}).rgbaComponents().blue, 1.0, eps);  // cyan
    // The three-number form is expected to read percentages: 50 is half a turn (cyan), 100 is full
    // saturation, and 40 is brightness 0.4, with alpha 1.
    const Color::RGB percent = Color::hsb(50.0, 100.0, 40.0).rgbaComponents();
    EXPECT_NEAR(percent.blue, 0.4, eps);
    EXPECT_NEAR(percent.green, 0.4, eps);
    EXPECT_EQ(percent.alpha, 1.0);
}

TEST(HueToChannel, FollowsTheFourBranches) {
    struct Case {
        double t, expected;
    };
    const double p = 0.2, q = 0.8;
    // With p = 0.2 and q = 0.8, t below 1/6 rises as p + (q − p)·6t, t up to 1/2 holds q, t up to
    // 2/3 falls, and beyond that t holds p. The values −0.9 and 1.3 wrap by a whole turn to 0.1
    // and 0.3.
    const Case cases[] = {
        {0.1, p + (q - p) * 0.6},  {0.3, q}, {0.6, p + (q - p) * (2.0 / 3 - 0.6) * 6}, {0.9, p},
        {-0.9, p + (q - p) * 0.6}, {1.3, q}};
    for (const Case& c : cases) EXPECT_NEAR(quaystone::hueToChannel(c.t, p, q), c.expected, eps) << c.t;
}

TEST(LightenDarken, ChangeHslLightnessWithoutClamping) {
    const Color pale = Color(quaystone::hslToRGB(0.5, 0.5, 0.9, 1));
    EXPECT_NEAR(pale.lightened(0.2).hslComponents().lightness, 1.0 + 0.1, 1e-9);  // stays above 1
    // Lightness 0.3 minus 0.5 gives −0.2, below zero, and alpha 0.7 is kept.
    const Color dark = Color(quaystone::hslToRGB(0.25, 0.4, 0.3, 0.7));
    const Color::HSL darker = dark.darkened(0.5).hslComponents();
    EXPECT_NEAR(darker.lightness, -0.2, 1e-9);
    EXPECT_EQ(darker.alpha, 0.7);
    // lightGradientStart adds 0.1 to lightness: black goes to 0.1, and white goes past 1 to 1.1.
    EXPECT_NEAR(Color::sRGB(0, 0, 0).lightGradientStart().hslComponents().lightness, 0.1, eps);
    EXPECT_NEAR(Color::sRGB(1, 1, 1).lightGradientStart().hslComponents().lightness, 1.1, eps);
}

TEST(LightGradient, RunsFromTheLighterStopToTheColourBetweenUnitPoints) {
    const Color teal = Color::sRGB(0.1, 0.5, 0.5);
    const QLinearGradient g = teal.lightGradient(QPointF(0, 0), QPointF(0, 1));
    // ObjectMode makes the unit points (0,0) to (0,1) relative to the painted shape's bounds,
    // giving a top-to-bottom gradient whose first stop is the colour lightened by 0.1.
    EXPECT_EQ(g.coordinateMode(), QGradient::ObjectMode);
    EXPECT_EQ(g.finalStop(), QPointF(0, 1));
    ASSERT_EQ(g.stops().size(), 2);
    EXPECT_EQ(g.stops()[0].second, teal.lightened(0.1).toQColor());
    EXPECT_EQ(g.stops()[1].second, teal.toQColor());
}

TEST(Inverted, FlipsChannelsAndKeepsAlpha) {
    const Color::RGB c = Color::sRGB(0.25, 1, 0, 0.4).inverted().rgbaComponents();
    // Each channel becomes 1 − c: 0.25 → 0.75, 1 → 0, 0 → 1; alpha 0.4 is left as is.
    EXPECT_EQ(c, (Color::RGB{0.75, 0, 1, 0.4}));
}

TEST(Blended, WeightsByTheArgumentsAlphaAndKeepsTheReceiversOpacity) {
    const Color base = Color::sRGB(0.2, 0.4, 0.6, 0.5);
    // The argument is mixed in by its own alpha, and the result keeps base's alpha of 0.5. Opaque
    // red therefore replaces the channels, and transparent red changes nothing.
    EXPECT_EQ(base.blended(Color::sRGB(1, 0, 0, 1)).rgbaComponents(), (Color::RGB{1, 0, 0, 0.5}));
    EXPECT_EQ(base.blended(Color::sRGB(1, 0, 0, 0)).rgbaComponents(), base.rgbaComponents());
    const Color::RGB half = base.blended(Color::sRGB(1, 1, 1, 0.5)).rgbaComponents();
    // Half-transparent white gives red 0.2 + (1 − 0.2) × 0.5 = 0.6 and blue 0.6 + (1 − 0.6) × 0.5
    // = 0.8.
    EXPECT_NEAR(half.red, 0.6, eps);
    EXPECT_NEAR(half.blue, 0.8, eps);
    EXPECT_EQ(half.alpha, 0.5);
}

TEST(Contrast, LuminanceAndRatio) {
    const Color black = Color::sRGB(0, 0, 0), white = Color::sRGB(1, 1, 1);
    // Luminance 1 for white and 0 for black gives (1 + 0.05) / (0 + 0.05) = 21 in either order, so
    // the lighter luminance is always taken as the numerator.
    EXPECT_NEAR(black.contrastRatio(white), 21.0, eps);
    EXPECT_NEAR(white.contrastRatio(black), 21.0, eps);
    const Color grey = Color::hex(QStringLiteral("777777"));
    EXPECT_NEAR(grey.contrastRatio(grey), 1.0, eps);
    // the linear branch sits strictly below 0.03928
    EXPECT_NEAR(Color::sRGB(0.03, 0.03, 0.03).relativeLuminance(), 0.03 / 12.92, eps);
    // At exactly 0.03928 the power branch applies: (0.03928 + 0.055) / 1.055 is raised to 2.4 and
    // weighted by red's 0.2126.
    EXPECT_NEAR(Color::sRGB(0.03928, 0, 0).relativeLuminance(), 0.2126 * std::pow(0.09428 / 1.055, 2.4), eps);
}

TEST(LightDarkTests, GreyAtTheThresholdIsNeither) {
    const Color grey = Color::sRGB(0.5, 0.5, 0.5);
    // Grey 0.5 against threshold 0.5 counts as neither light nor dark, so both tests compare
    // strictly.
    EXPECT_FALSE(grey.isLight(0.5));
    EXPECT_FALSE(grey.isDark(0.5));
    EXPECT_TRUE(Color::sRGB(1, 1, 0.9).isLight(0.5));
    EXPECT_TRUE(Color::sRGB(0.1, 0.2, 0).isDark(0.5));
}

TEST(Components, RecordsCompareAndHashAllFourFields) {
    const Color::RGB a{0.1, 0.2, 0.3, 0.4};
    Color::RGB b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.alpha = 0.5;
    EXPECT_NE(a, b);
    // Changing only alpha changes both equality and the hash, so alpha takes part in each.
    EXPECT_NE(qHash(a), qHash(b));
    EXPECT_NE((Color::HSL{0.1, 0.2, 0.3, 0.4}), (Color::HSL{0.1, 0.2, 0.3, 0.5}));
}

// ---- text that reads on its background ----

double ratioOn(const QColor& text, const QColor& background) {
    // Composites the text colour over the background by its alpha, then measures the result
    // against the background itself, so a translucent colour is judged as it would show.
    const Color under = Color::fromQColor(background);
    return under.blended(Color::fromQColor(text)).contrastRatio(under);
}

struct ReadableCase {
    const char* name;
    Color colour;
    QColor background;
    ColorScheme scheme;
    bool changes;
};

class ReadableOn : public ::testing::TestWithParam<ReadableCase> {};

// Shaded or tinted just far enough: the hue stays, the ratio is reached and not overshot by much; a
// colour that reads already comes back as it is.
TEST_P(ReadableOn, ReachesTheRatioKeepingTheHue) {
    const ReadableCase& c = GetParam();
    const QColor before = c.colour.toQColor(c.scheme);
    const QColor after = c.colour.readableOn(c.background, c.scheme);
    // Every case, changed or not, must reach the 4.5 ratio.
    EXPECT_GE(ratioOn(after, c.background), 4.5);
    if (!c.changes) {
        EXPECT_EQ(after.rgba(), before.rgba());
        return;
    }
    EXPECT_LT(ratioOn(before, c.background), 4.5);
    // Not overshot by much: the adjusted ratio must stay under 4.5 × 1.05 = 4.725.
    EXPECT_LT(ratioOn(after, c.background), 4.5 * 1.05);
    EXPECT_NEAR(after.hsvHueF(), before.hsvHueF(), 0.01);
    // Only lightness moves; hue stays within 0.01, and alpha is kept exactly.
    EXPECT_EQ(after.alpha(), before.alpha());
    // Away from the background: darker on a light one, lighter on a dark one.
    if (c.background.lightnessF() > 0.5)
        EXPECT_LT(after.lightnessF(), before.lightnessF());
    else
        EXPECT_GT(after.lightnessF(), before.lightnessF());
}

INSTANTIATE_TEST_SUITE_P(
    Colours, ReadableOn,
    ::testing::Values(
        ReadableCase{"AccentOnALightPage", Color::hex(QStringLiteral("308CC6")), QColor(242, 242, 247),
                     ColorScheme::light, true},
        ReadableCase{"RedUnderWhiteText", Color::dynamic(QStringLiteral("FF3B30"), QStringLiteral("FF453A")),
                     Qt::white, ColorScheme::light, true},
        ReadableCase{"DarkRedUnderWhiteText",
                     Color::dynamic(QStringLiteral("FF3B30"), QStringLiteral("FF453A")), Qt::white,
                     ColorScheme::dark, true},
        ReadableCase{"DeepBlueOnBlack", Color::hex(QStringLiteral("2040A0")), Qt::black, ColorScheme::dark,
                     true},
        ReadableCase{"GreyOnLightGrey", Color::hex(QStringLiteral("8E8E93")), QColor(254, 254, 254),
                     ColorScheme::light, true},
        ReadableCase{"BlackOnWhiteAlready", Color::sRGB(0, 0, 0), Qt::white, ColorScheme::light, false},
        ReadableCase{"AccentOnBlackAlready", Color::hex(QStringLiteral("308CC6")), Qt::black,
                     ColorScheme::dark, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A dimmed label keeps its colour and only gains as much opacity as reading needs.
TEST(LegibleOn, RaisesOpacityJustToTheRatio) {
    // Alpha 153 is 0.6 of 255; the light result keeps the RGB and must end above that opacity.
    const Color secondary = Color::dynamic(QColor(60, 60, 67, 153), QColor(235, 235, 245, 153));
    const QColor light = secondary.legibleOn(Qt::white, ColorScheme::light);
    EXPECT_EQ(light.rgb(), QColor(60, 60, 67).rgb());
    EXPECT_GT(light.alphaF(), 0.6f);
    EXPECT_GE(ratioOn(light, Qt::white), 4.5);
    QColor lessOpaque = light;
    lessOpaque.setAlphaF(light.alphaF() - 0.02f);
    // Two hundredths less opacity falls below 4.5, so the opacity found is close to the least that
    // reads.
    EXPECT_LT(ratioOn(lessOpaque, Qt::white), 4.5);
    // On black the dark colour reads at its own opacity.
    const QColor dark = secondary.legibleOn(Qt::black, ColorScheme::dark);
    // Already legible on black, the dark colour comes back unchanged.
    EXPECT_EQ(dark, secondary.toQColor(ColorScheme::dark));
}

}  // namespace
