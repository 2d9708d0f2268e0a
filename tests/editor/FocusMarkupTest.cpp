/*
 * Tests FocusMarkup::renderFocus, which dims an image with black at 0.55 everywhere outside a set
 * of holes. Each hole is a box grown by one pixel on every side, with rounded corners. A reference
 * fills the whole image plus every hole as one even-odd path, and the renderer must match it pixel
 * for pixel across image formats and box layouts. A second group predicts each pixel of a flat
 * grey image by counting the holes over it, skipping antialiased corners. Further checks cover
 * rounded corners, an empty box list and a null base image.
 */
#include "editor/FocusMarkup.h"

#include "support/PixelChecks.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using lumaveil::FocusMarkup;

// Matches the flat grey base, as the last test's check on the untouched base shows.
const QRgb clear = qRgb(128, 128, 128);
// Black at 0.55 over grey 128: 128 x 0.45 = 57.6.
const QRgb dimmed = qRgb(58, 58, 58);

// The hole of a box: grown by one pixel on every side, with corners of radius 2.
QRect hole(const QRectF& box) { return box.toRect().adjusted(-1, -1, 1, 1); }
bool inCorner(const QRect& r, int x, int y) {
    // The two-pixel band along each edge; a pixel in both a side band and a top or bottom band
    // lies in a 2 x 2 corner square, where antialiasing makes its value unpredictable.
    const bool left = x < r.left() + 2, right = x > r.right() - 2, top = y < r.top() + 2, bottom = y > r.bottom() - 2;
    return (left || right) && (top || bottom);
}

// Counts how many of `holes` hold (x, y), away from their rounded corners; -1 on a corner pixel.
int holesAt(const std::vector<QRect>& holes, int x, int y) {
    int n = 0;
    for (const QRect& r : holes) {
        if (!r.contains(x, y)) continue;
        // Any corner pixel ends the count at once, so the caller skips it even if other holes
        // cover it cleanly.
        if (inCorner(r, x, y)) return -1;
        ++n;
    }
    return n;
}

// The whole dim drawn as one even-odd path over the whole image: what the renderer must equal, however it
// gets there.
QImage referenceFocus(const QImage& base, const std::vector<QRectF>& rects) {
    // The reference draws on a converted copy, so the base stays as given.
    QImage canvas = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(QRectF(canvas.rect()));
    for (const QRectF& r : rects) {
        const QRectF hole = r.adjusted(-1, -1, 1, 1);
        // The radius is capped at half the shorter side, so a hole only 2 px tall, as a box of
        // zero height becomes, gets radius 1.
        const double radius = std::min(2.0, std::min(hole.width(), hole.height()) / 2);
        path.addRoundedRect(hole, radius, radius);
    }
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, QColor::fromRgbF(0, 0, 0, 0.55f));
    return canvas;
}

struct EquivalenceCase {
    const char* name;
    QImage::Format format;
    std::vector<QRectF> boxes;
};

class FocusEquivalence : public ::testing::TestWithParam<EquivalenceCase> {};

TEST_P(FocusEquivalence, MatchesOneEvenOddFillOverTheWholeImage) {
    const EquivalenceCase& c = GetParam();
    QImage base(240, 120, QImage::Format_ARGB32);
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x) base.setPixel(x, y, qRgba(x, (x * y) % 256, y * 2, 255 - (x + y) % 128));
    // Converting to RGB32 or RGB888 drops the alpha, so those cases test opaque input.
    base = base.convertToFormat(c.format);
    const QImage reference = referenceFocus(base, c.boxes);
    EXPECT_TRUE(testsupport::pixelsMatch(FocusMarkup::renderFocus(base, c.boxes),
                                         [&](int x, int y) { return reference.pixel(x, y); }));
}

INSTANTIATE_TEST_SUITE_P(
    Holes, FocusEquivalence,
    ::testing::Values(
        EquivalenceCase{"none", QImage::Format_RGB32, {}},
        EquivalenceCase{"fractional", QImage::Format_RGB32, {QRectF(10.3, 10.7, 60.25, 18.5)}},
        EquivalenceCase{"overlappingThree", QImage::Format_RGB32,
                        {QRectF(10, 10, 100, 20), QRectF(60, 20, 100, 20), QRectF(90, 5, 30, 60)}},
        EquivalenceCase{"farApart", QImage::Format_ARGB32_Premultiplied,
                        {QRectF(2, 3, 20, 10), QRectF(200, 100, 30, 15)}},
        EquivalenceCase{"acrossTheEdges", QImage::Format_ARGB32, {QRectF(-5, -5, 30, 20), QRectF(220, 110, 40, 40)}},
        EquivalenceCase{"outside", QImage::Format_RGB32, {QRectF(300, 300, 10, 10)}},
        EquivalenceCase{"thin", QImage::Format_RGB888, {QRectF(50, 50, 0.5, 30), QRectF(80, 50, 40, 0)}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FocusCase {
    const char* name;
    std::vector<QRectF> boxes;
};

class FocusPixels : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusPixels, DimsOnceOutsideClearInOneHoleDimmedAgainInTwo) {
    const FocusCase c = GetParam();
    std::vector<QRect> holes;
    for (const QRectF& b : c.boxes) holes.push_back(hole(b));
    // The flat 200 x 100 grey makes every pixel either exactly dimmed or exactly clear away from
    // the corners.
    const QImage out = FocusMarkup::renderFocus(testsupport::flatGrey(), c.boxes);
    ASSERT_EQ(out.size(), QSize(200, 100));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            // The number of holes covering this pixel.
            const int n = holesAt(holes, x, y);
            if (n < 0) continue;  // antialiased corner
            // Even-odd: one shape (the image) plus n holes; an odd count is filled.
            ASSERT_EQ(out.pixel(x, y), n % 2 == 0 ? dimmed : clear) << x << "," << y << " holes " << n;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Holes, FocusPixels,
    ::testing::Values(FocusCase{"one", {QRectF(10, 10, 100, 20)}},
                      FocusCase{"twoApart", {QRectF(10, 10, 100, 20), QRectF(40, 60, 50, 20)}},
                      FocusCase{"twoOverlapping", {QRectF(10, 10, 100, 20), QRectF(60, 20, 100, 20)}},
                      FocusCase{"atTheEdge", {QRectF(0, 0, 50, 20)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FocusCorners, HoleCornersAreRoundedNotSquare) {
    const QImage out = FocusMarkup::renderFocus(testsupport::flatGrey(), {QRectF(10, 10, 100, 20)});
    // The outermost corner pixel of the hole is mostly outside a radius-2 arc, so it is mostly dimmed.
    EXPECT_LT(qRed(out.pixel(9, 9)), 100);
    EXPECT_LT(qRed(out.pixel(110, 30)), 100);
    // Two pixels along the top edge, past the rounding, the hole is fully clear.
    EXPECT_EQ(out.pixel(11, 9), clear);
}

TEST(FocusResult, KeepsTheBaseAndItsSize) {
    const QImage base = testsupport::flatGrey();
    const QImage out = FocusMarkup::renderFocus(base, {});
    // With no boxes, every pixel is dimmed.
    EXPECT_TRUE(testsupport::pixelsMatch(out, [](int, int) { return dimmed; }));
    EXPECT_EQ(base.pixel(0, 0), clear) << "the base is never drawn on";
    // A null base gives a null result whatever the boxes.
    EXPECT_TRUE(FocusMarkup::renderFocus(QImage(), {QRectF(0, 0, 5, 5)}).isNull());
}

}  // namespace
