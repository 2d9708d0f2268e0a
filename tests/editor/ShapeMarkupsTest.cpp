/*
 * Tests how ShapeMarkups turns a word box, the text height p and MarkupPreferences into a
 * rectangle, a corner radius and painted pixels on a flat grey image. Geometry cases call the rect
 * functions directly. Pixel cases call the painting functions on a source image, check every pixel
 * of the returned copy against a solid area, an edge band and an untouched rest, and require the
 * source to stay grey. Highlight cases check the blend against the stored opacity. Rounded
 * redactions take the area they must cover from FilterMarkups::hidingBox.
 */
#include "editor/FilterMarkups.h"
#include "editor/ShapeMarkups.h"

#include "platform/SystemColors.h"
#include "support/PixelChecks.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using lumaveil::FilterMarkups;
using lumaveil::MarkupPreferences;
using lumaveil::ShapeMarkups;
using testsupport::pixelsMatch;

// The flat fixture: a 200 x 100 grey (128) image, one word box, and the text height of its image.
const QRectF box(10, 10, 100, 20);
// The text height handed to strike and underline; their expected rectangles scale with it, for
// example the default underline is p/3 = 13.33 px thick.
constexpr double p = 40;
const QRgb grey = qRgb(128, 128, 128);

// Starts from default-constructed preferences and applies one change, so each case differs from
// the defaults only in the field it sets.
MarkupPreferences prefsWith(const std::function<void(MarkupPreferences&)>& change) {
    MarkupPreferences prefs;
    change(prefs);
    return prefs;
}

// ---- geometry ----

struct GeometryCase {
    const char* name;
    // Held as a function so the rectangle is computed when the test body runs rather than while
    // the parameter list is built.
    std::function<QRectF()> rect;
    QRectF expected;
};

class ShapeGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ShapeGeometry, DrawnRectangle) { EXPECT_EQ(GetParam().rect(), GetParam().expected); }

// Redact scales about the box's centre: size 1.5 turns 100 x 20 centred at (60, 20) into 150 x 30
// at (-15, 5). Underline starts p/20 below the box (30 + 2 = 32) and is underlineSize × p/3 thick,
// so size 1.5 gives 1.5 × 40/3 = 20.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeGeometry,
    ::testing::Values(
        GeometryCase{"redactUnscaled", [] { return ShapeMarkups::redactRect(box, {}); }, box},
        GeometryCase{"redactSize1_5",
                     [] { return ShapeMarkups::redactRect(box, prefsWith([](auto& m) { m.redactSize = 1.5; })); },
                     QRectF(-15, 5, 150, 30)},
        GeometryCase{"highlightUnscaled", [] { return ShapeMarkups::highlightRect(box, {}); }, box},
        GeometryCase{"highlightSize1",
                     [] { return ShapeMarkups::highlightRect(box, prefsWith([](auto& m) { m.highlightSize = 1.0; })); },
                     QRectF(10, 5, 100, 25)},
        GeometryCase{"highlightSize0_5",
                     [] { return ShapeMarkups::highlightRect(box, prefsWith([](auto& m) { m.highlightSize = 0.5; })); },
                     QRectF(35, 12.5, 50, 12.5)},
        GeometryCase{"strikeDefault", [] { return ShapeMarkups::strikeRect(box, p, {}); }, QRectF(10, 15, 100, 10)},
        GeometryCase{"strikeSize2",
                     [] { return ShapeMarkups::strikeRect(box, p, prefsWith([](auto& m) { m.strikeSize = 2; })); },
                     QRectF(10, 0, 100, 20)},
        GeometryCase{"strikeSize0_5",
                     [] { return ShapeMarkups::strikeRect(box, p, prefsWith([](auto& m) { m.strikeSize = 0.5; })); },
                     QRectF(10, 22.5, 100, 5)},
        GeometryCase{"underlineDefault", [] { return ShapeMarkups::underlineRect(box, p, {}); },
                     QRectF(10, 32, 100, 40.0 / 3)},
        GeometryCase{"underlineSize1_5",
                     [] { return ShapeMarkups::underlineRect(box, p, prefsWith([](auto& m) { m.underlineSize = 1.5; })); },
                     QRectF(10, 32, 100, 20)}),
    [](const auto& info) { return std::string(info.param.name); });

struct RadiusCase {
    QRectF rect;
    // False expects radius 0 whatever the rectangle's size.
    bool rounded;
    double radius;
};

TEST(ShapeCorners, QuarterOfTheHeightAtMostHalfTheSmallerSide) {
    // The radius is a quarter of the height capped at half the smaller side: 30/4 = 7.5, 20/4 = 5,
    // and for 20 x 40 both limits give 10.
    const RadiusCase cases[] = {
        {QRectF(-15, 5, 150, 30), true, 7.5},
        {box, true, 5},
        {box, false, 0},
        {QRectF(0, 0, 6, 40), true, 3},  // narrow: a quarter of the height would exceed the width's half
        {QRectF(0, 0, 20, 40), true, 10},
    };
    for (const RadiusCase& c : cases) EXPECT_DOUBLE_EQ(ShapeMarkups::cornerRadius(c.rect, c.rounded), c.radius);
}

// ---- pixels ----

// A shape painted on the flat fixture: every pixel of `solid` takes the colour exactly, every pixel outside
// `touched` stays grey, and any pixel between is an edge blend.
struct PixelCase {
    const char* name;
    // Receives the flat source and returns the painted copy, whose size and pixel ratio are
    // checked before any pixel.
    std::function<QImage(const QImage&)> render;
    QRect solid;
    // Contains solid; pixels in touched but outside solid must be a blend, neither grey nor the
    // full colour.
    QRect touched;
    QRgb colour;
};

class ShapePixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ShapePixels, FillsItsRectangleAndNothingElse) {
    const PixelCase c = GetParam();
    const QImage image = testsupport::flatGrey();
    const QImage out = c.render(image);
    ASSERT_EQ(out.size(), image.size());
    ASSERT_EQ(out.devicePixelRatio(), 1.0);
    // ASSERT stops at the first wrong pixel, so a wrong shape reports one coordinate instead of
    // thousands of failures.
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb got = out.pixel(x, y);
            if (c.solid.contains(x, y)) {
                ASSERT_EQ(got, c.colour) << x << "," << y;
            } else if (!c.touched.contains(x, y)) {
                ASSERT_EQ(got, grey) << x << "," << y;
            } else {
                ASSERT_NE(got, grey) << "edge pixel untouched at " << x << "," << y;
                ASSERT_NE(got, c.colour) << "edge pixel fully covered at " << x << "," << y;
            }
        }
    EXPECT_EQ(image.pixel(50, 20), grey) << "the input is never drawn on";
}

const QRgb black = qRgb(0, 0, 0);
// Read from the platform palette when the test runs, so underline cases compare against whatever
// that colour is.
const QRgb blue = platform::SystemColors::systemBlue().rgb();

// Solid and touched differ only where the shape ends inside a pixel. A box at x 10.5 leaves
// columns 10 and 110 blended. The default underline, 32 to 45.33, leaves row 45 partial. The 150
// px of the size-1.5 redaction are clipped at x 0 to 135.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapePixels,
    ::testing::Values(
        PixelCase{"redactExactlyTheBox",
                  [](const QImage& i) { return ShapeMarkups::redact(i, box, {}, Qt::black); },
                  QRect(10, 10, 100, 20), QRect(10, 10, 100, 20), black},
        PixelCase{"redactSize1_5ClippedAtTheLeft",
                  [](const QImage& i) {
                      return ShapeMarkups::redact(i, box, prefsWith([](auto& m) { m.redactSize = 1.5; }), Qt::black);
                  },
                  QRect(0, 5, 135, 30), QRect(0, 5, 135, 30), black},
        PixelCase{"redactFractionalBoxBlendsItsEdges",
                  [](const QImage& i) { return ShapeMarkups::redact(i, QRectF(10.5, 10, 100, 20), {}, Qt::black); },
                  QRect(11, 10, 99, 20), QRect(10, 10, 101, 20), black},
        PixelCase{"strikeCentredBar",
                  [](const QImage& i) { return ShapeMarkups::strike(i, box, p, {}, Qt::black); },
                  QRect(10, 15, 100, 10), QRect(10, 15, 100, 10), black},
        PixelCase{"strikeSize2RisesToTheTop",
                  [](const QImage& i) {
                      return ShapeMarkups::strike(i, box, p, prefsWith([](auto& m) { m.strikeSize = 2; }), Qt::black);
                  },
                  QRect(10, 0, 100, 20), QRect(10, 0, 100, 20), black},
        PixelCase{"underlineTwoBelowAThirdOfPThick",
                  [](const QImage& i) { return ShapeMarkups::underline(i, box, p, {}, blue); },
                  QRect(10, 32, 100, 13), QRect(10, 32, 100, 14), blue},
        PixelCase{"underlineScalesWithPNotTheBox",
                  [](const QImage& i) { return ShapeMarkups::underline(i, QRectF(10, 10, 100, 60), 24, {}, blue); },  // 71.2 to 79.2
                  QRect(10, 72, 100, 7), QRect(10, 71, 100, 9), blue}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeHighlight, BlendsTheColourAtTheStoredOpacity) {
    const QRgb green = platform::SystemColors::systemGreen().rgb();
    struct Case {
        double opacity;
        // nullopt leaves the highlight exactly on the box, as in the unscaled geometry case; 1.0
        // gives the same (10, 5, 100, 25) as the geometry case.
        std::optional<double> size;
        QRect area;
    };
    const Case cases[] = {
        {0.3, std::nullopt, QRect(10, 10, 100, 20)},
        {0.3, 1.0, QRect(10, 5, 100, 25)},
        {0.7, std::nullopt, QRect(10, 10, 100, 20)},
        {1.0, std::nullopt, QRect(10, 10, 100, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        MarkupPreferences prefs;
        prefs.highlightOpacity = c.opacity;
        prefs.highlightSize = c.size;
        const QImage out = ShapeMarkups::highlight(testsupport::flatGrey(), box, prefs, platform::SystemColors::systemGreen());
        // The fill goes through 8-bit alpha, so allow one level either side of the exact blend.
        const QRgb inside = testsupport::blend(grey, green, c.opacity);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                // Inside the area a pixel may differ by one level per channel; outside it must
                // stay exactly grey, so any leak past the area fails.
                if (c.area.contains(x, y))
                    ASSERT_TRUE(testsupport::near(out.pixel(x, y), inside, 1))
                        << x << "," << y << " " << testsupport::rgbaText(out.pixel(x, y)).toStdString();
                else
                    ASSERT_EQ(out.pixel(x, y), grey) << x << "," << y;
            }
    }
}

TEST(ShapeHighlight, TheColoursOwnOpacityMultiplies) {
    QColor halfGreen = platform::SystemColors::systemGreen();
    halfGreen.setAlphaF(0.5f);
    MarkupPreferences prefs;
    prefs.highlightOpacity = 0.6;
    const QImage out = ShapeMarkups::highlight(testsupport::flatGrey(), box, prefs, halfGreen);
    // The colour's 0.5 alpha times the 0.6 opacity gives the 0.3 blend expected at (50, 20), the
    // middle of the box.
    EXPECT_TRUE(testsupport::near(out.pixel(50, 20), testsupport::blend(grey, halfGreen.rgb(), 0.3), 1));
}

// Rounded corners must not uncover the box's corners, where a capital's serif or an "M"'s stem
// stands: the rounded shape grows past them, and its own corners, outside the box, are round.
struct RoundedCase {
    const char* name;
    QRectF box;
};

class RoundedRedact : public ::testing::TestWithParam<RoundedCase> {};

TEST_P(RoundedRedact, CoversEveryPixelOfTheBoxAndRoundsItsOwnCorners) {
    MarkupPreferences prefs;
    prefs.redactRoundedCorner = true;
    // A narrow box is first widened to the hiding width; the shape then covers and rounds that.
    const QRectF b = FilterMarkups::hidingBox(GetParam().box);
    const QImage out = ShapeMarkups::redact(testsupport::flatGrey(), GetParam().box, prefs, Qt::black);
    // int() truncates the box's edges, and QRectF's right and bottom are left + width and top +
    // height, so the loop covers every whole pixel inside the widened box.
    for (int y = int(b.top()); y < int(b.bottom()); ++y)
        for (int x = int(b.left()); x < int(b.right()); ++x) ASSERT_EQ(out.pixel(x, y), black) << x << "," << y;
    // The shape reaches beyond the box's middle sides but not as far at its corners.
    const int reach = int(b.left()) - 1;
    // One pixel left of the box at mid-height must be fully black, showing that the shape grows
    // past the box's side.
    EXPECT_EQ(qRed(out.pixel(reach, int(b.center().y()))), 0);
    // Two pixels above and one further left, past the corner, red above 64 means the rounded
    // corner left most of the grey showing.
    EXPECT_GT(qRed(out.pixel(reach - 1, int(b.top()) - 2)), 64);
}

INSTANTIATE_TEST_SUITE_P(Boxes, RoundedRedact,
                         ::testing::Values(RoundedCase{"word", box}, RoundedCase{"narrow", QRectF(50, 20, 6, 40)},
                                           RoundedCase{"largeType", QRectF(20, 20, 160, 60)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A null source gives a null result for both a fill markup and a line markup.
TEST(ShapeMarkupsResult, NullImageGivesNull) {
    EXPECT_TRUE(ShapeMarkups::redact(QImage(), box, {}, Qt::black).isNull());
    EXPECT_TRUE(ShapeMarkups::underline(QImage(), box, p, {}, Qt::black).isNull());
}

}  // namespace
