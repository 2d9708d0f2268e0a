#include "editor/FocusMarkup.h"

#include "support/PixelChecks.h"

#include <gtest/gtest.h>

namespace {

using lumaveil::FocusMarkup;

const QRgb clear = qRgb(128, 128, 128);
// Black at 0.55 over grey 128: 128 x 0.45 = 57.6.
const QRgb dimmed = qRgb(58, 58, 58);

// The hole of a box: grown by one pixel on every side, with corners of radius 2.
QRect hole(const QRectF& box) { return box.toRect().adjusted(-1, -1, 1, 1); }
bool inCorner(const QRect& r, int x, int y) {
    const bool left = x < r.left() + 2, right = x > r.right() - 2, top = y < r.top() + 2, bottom = y > r.bottom() - 2;
    return (left || right) && (top || bottom);
}

// Counts how many of `holes` hold (x, y), away from their rounded corners; -1 on a corner pixel.
int holesAt(const std::vector<QRect>& holes, int x, int y) {
    int n = 0;
    for (const QRect& r : holes) {
        if (!r.contains(x, y)) continue;
        if (inCorner(r, x, y)) return -1;
        ++n;
    }
    return n;
}

struct FocusCase {
    const char* name;
    std::vector<QRectF> boxes;
};

class FocusPixels : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusPixels, DimsOnceOutsideClearInOneHoleDimmedAgainInTwo) {
    const FocusCase c = GetParam();
    std::vector<QRect> holes;
    for (const QRectF& b : c.boxes) holes.push_back(hole(b));
    const QImage out = FocusMarkup::renderFocus(testsupport::flatGrey(), c.boxes);
    ASSERT_EQ(out.size(), QSize(200, 100));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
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
    EXPECT_EQ(out.pixel(11, 9), clear);
}

TEST(FocusResult, KeepsTheBaseAndItsSize) {
    const QImage base = testsupport::flatGrey();
    const QImage out = FocusMarkup::renderFocus(base, {});
    EXPECT_TRUE(testsupport::pixelsMatch(out, [](int, int) { return dimmed; }));
    EXPECT_EQ(base.pixel(0, 0), clear) << "the base is never drawn on";
    EXPECT_TRUE(FocusMarkup::renderFocus(QImage(), {QRectF(0, 0, 5, 5)}).isNull());
}

}  // namespace
