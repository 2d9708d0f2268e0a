/*
 * Tests the small drawing and input controls: the star-rating fill arithmetic and its rendering,
 * the dismiss button's action-or-close behaviour, the pressed-button shrink and desaturate effect,
 * rounded paths that round only chosen corners, and the text style size table. Pure calculations
 * are checked in plain tests with zero, negative and NaN input. Widget tests use GuiFixture: they
 * grab the widget into an image and read single pixels. Their results therefore depend on the
 * palette and size each test sets before grabbing.
 */
#include "GuiFixture.h"

#include "components/Color.h"
#include "components/DismissButton.h"
#include "components/PressButtonStyle.h"
#include "components/PressedEffect.h"
#include "components/RoundedCorner.h"
#include "components/StarsView.h"
#include "components/TextStyle.h"

#include <QAbstractButton>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

using namespace quaystone;

// fillWidth is expected to be row * clamp(value / total, 0, 1), and a non-positive total or a NaN
// value gives 0. For example, 2.5 of 5 over 200 is 100, and 1 of 4 over 100 is 25.
TEST(StarsFill, CoversValueOverTotalOfTheRowAndNeverLeavesIt) {
    struct Case {
        double value;
        int total;
        double row, expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {2.5, 5, 200, 100}, {0, 5, 200, 0},   {5, 5, 200, 200},
        {1, 4, 100, 25},    {7, 5, 200, 200},  // above total: every star filled
        {-1, 5, 200, 0},                       // a negative value fills nothing
        {3, 0, 0, 0},                          // no stars: no division by zero
        {3, -2, 0, 0},                         // a negative count shows no stars
        {nan, 5, 200, 0},
    };
    for (const Case& c : cases) {
        const double got = StarsView::fillWidth(c.value, c.total, c.row);
        // A NaN result would also fail the equality below; this check makes the cause explicit in
        // the failure.
        EXPECT_FALSE(std::isnan(got));
        EXPECT_DOUBLE_EQ(got, c.expected) << c.value << '/' << c.total;
    }
    // rowWidth counts n stars plus n - 1 gaps, so 5 * 20 + 4 * 8 = 132. Zero or negative counts
    // give an empty row.
    EXPECT_DOUBLE_EQ(StarsView::rowWidth(5, 20, 8), 5 * 20 + 4 * 8);
    EXPECT_DOUBLE_EQ(StarsView::rowWidth(0, 20, 8), 0);
    EXPECT_DOUBLE_EQ(StarsView::rowWidth(-3, 20, 8), 0);
}

using StarsViewTest = GuiFixture;

struct StarsProbe {
    QImage image;
    QRectF row;
};

// Draws black stars on a transparent background, so a pixel's alpha alone tells ink from empty
// space. Converting to ARGB32 makes the alpha read unpremultiplied. With a star side of 40,
// callers expect a 200 × 40 image: five stars with no gap, with centres at x = 20, 60, 100, 140
// and 180.
StarsProbe drawStars(double value, int total) {
    StarsView stars(value, total, 0.0);
    stars.setStarSide(40);
    QPalette p = stars.palette();
    p.setColor(QPalette::WindowText, Qt::black);
    stars.setPalette(p);
    stars.setAttribute(Qt::WA_TranslucentBackground);
    stars.resize(stars.sizeHint());
    return {stars.grab().toImage().convertToFormat(QImage::Format_ARGB32), stars.rowRect()};
}

TEST_F(StarsViewTest, TwoAndAHalfOfFiveFillsTheLeadingHalfOfTheRow) {
    const StarsProbe probe = drawStars(2.5, 5);
    ASSERT_EQ(probe.image.size(), QSize(200, 40));
    // y = 21 lies near the middle of the 40-high row, inside each star's body.
    const auto opaque = [&](int x) { return probe.image.pixelColor(x, 21).alpha() > 200; };
    // star centres: an outlined star is empty inside, a filled one is not
    EXPECT_TRUE(opaque(20));
    EXPECT_TRUE(opaque(60));
    // The third star spans x 80 to 120, and the fill ends at 2.5 / 5 * 200 = 100, so 97 is inked
    // and 103 is not.
    EXPECT_TRUE(opaque(97));    // leading half of the third star
    EXPECT_FALSE(opaque(103));  // trailing half
    EXPECT_FALSE(opaque(140));
    EXPECT_FALSE(opaque(180));
}

TEST_F(StarsViewTest, NoneAllAndNoStars) {
    const StarsProbe none = drawStars(0, 5);
    const StarsProbe all = drawStars(5, 5);
    for (int x : {20, 60, 100, 140, 180}) {
        EXPECT_LT(none.image.pixelColor(x, 21).alpha(), 50) << x;
        EXPECT_GT(all.image.pixelColor(x, 21).alpha(), 200) << x;
    }
    // With a total of 0, rowWidth gives 0, so the size hint has no width; the explicit resize
    // gives grab an area to paint.
    StarsView empty(3, 0);
    EXPECT_EQ(empty.sizeHint().width(), 0);
    empty.resize(50, 20);
    const QImage image = empty.grab().toImage();  // paints without dividing by zero
    EXPECT_EQ(image.size(), QSize(50, 20));
}

using DismissButtonTest = GuiFixture;

// The dismiss action can be reached two ways: a click, or Escape on the active window. While an
// action is set, both run it and the window stays open. Once the action is cleared, a click closes
// the window instead.
TEST_F(DismissButtonTest, CallsTheDismissActionOrClosesItsWindow) {
    QWidget sheet;
    auto* button = new DismissButton(&sheet);
    int dismissed = 0;
    button->setDismissAction([&] { ++dismissed; });
    sheet.show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(sheet.isVisible());

    sheet.activateWindow();
    // Escape reaches the window's shortcuts only once the window is active, so the test waits for
    // activation before sending the key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QTest::keyClick(sheet.windowHandle(), Qt::Key_Escape);  // the cancel shortcut
    EXPECT_EQ(dismissed, 2);

    button->setDismissAction(nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
}

using PressStyle = GuiFixture;

// Paints pure red over its whole rect, so any change in a pixel comes from the press effect alone.
class SolidButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(255, 0, 0)); }
};

TEST_F(PressStyle, ShrinksAndDesaturatesOnlyWhilePressed) {
    QWidget frame;
    frame.setAutoFillBackground(true);
    QPalette fp = frame.palette();
    fp.setColor(QPalette::Window, Qt::white);
    frame.setPalette(fp);
    frame.resize(100, 100);
    auto* button = new SolidButton(&frame);
    button->setGeometry(0, 0, 100, 100);
    // apply hands back the PressedEffect driving the button, so its scale and saturation can be
    // checked next to the pixels.
    PressedEffect* effect = PressButtonStyle::apply(button);
    frame.show();

    const QImage released = shot(frame);
    EXPECT_EQ(effect->scale(), 1.0);
    EXPECT_EQ(effect->saturation(), 1.0);
    EXPECT_EQ(released.pixelColor(1, 1), QColor(255, 0, 0));

    // While the mouse is held, the effect sits at 0.95 scale and 0.8 saturation. With animations
    // off in the fixture, these values are reached at once.
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(effect->scale(), 0.95);
    EXPECT_DOUBLE_EQ(effect->saturation(), 0.8);
    const QImage pressed = shot(frame);
    EXPECT_EQ(pressed.pixelColor(1, 1), QColor(Qt::white));  // shrunk away from the corner
    // Desaturating pure red pulls red down and raises green and blue by the same amount, because
    // the source's green and blue are equal.
    const QColor centre = pressed.pixelColor(50, 50);
    EXPECT_LT(centre.red(), 255);
    EXPECT_GT(centre.green(), 0);  // less saturated
    EXPECT_EQ(centre.green(), centre.blue());

    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(effect->scale(), 1.0);
    EXPECT_EQ(shot(frame).pixelColor(1, 1), QColor(255, 0, 0));
}

// Saturation 1 must leave pixels untouched. Saturation 0 turns a pixel into a grey equal to its
// weighted luminance: 0.2126 * 200 + 0.7152 * 40 + 0.0722 * 10 ≈ 71.9.
TEST(Saturation, OneKeepsPixelsAndZeroKeepsLuminance) {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 40, 10));
    QImage same = image;
    PressedEffect::applySaturation(same, 1.0);
    EXPECT_EQ(same, image);
    PressedEffect::applySaturation(image, 0.0);
    const QColor grey = image.pixelColor(0, 0);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    EXPECT_NEAR(grey.red(), 0.2126 * 200 + 0.7152 * 40 + 0.0722 * 10, 1);
}

// With radius 12 on the top corners only, (1, 1) and (99, 1) fall outside the arcs. Both bottom
// corners stay square, and at (12, 1) the top edge is already straight.
TEST(RoundedCornerPath, RoundsOnlyTheChosenCorners) {
    const QRectF rect(0, 0, 100, 100);
    const QPainterPath top = RoundedCorner{12, Corner::topLeft | Corner::topRight}.path(rect);
    EXPECT_FALSE(top.contains(QPointF(1, 1)));
    EXPECT_FALSE(top.contains(QPointF(99, 1)));
    EXPECT_TRUE(top.contains(QPointF(1, 99)));
    EXPECT_TRUE(top.contains(QPointF(99, 99)));
    EXPECT_TRUE(top.contains(QPointF(12, 1)));
    // the radius never exceeds half the shorter side
    const QPainterPath capsule = continuousRoundedRect(QRectF(0, 0, 40, 20), 100);
    // Radius 100 on a 40 × 20 rect is clamped to 10, which makes a capsule. (20, 1) lies on the
    // straight top edge, while (1, 1) is cut off by the rounded left end.
    EXPECT_TRUE(capsule.contains(QPointF(20, 1)));
    EXPECT_FALSE(capsule.contains(QPointF(1, 1)));
    // An empty rect gives an empty path, and radius 0 yields exactly the plain rectangle.
    EXPECT_TRUE((RoundedCorner{5, allCorners}.path(QRectF()).isEmpty()));
    EXPECT_EQ((RoundedCorner{0, allCorners}.path(rect).boundingRect()), rect);
}

// font(style) uses each style's size as a pixel size, so the point size and the font's pixel size
// are expected to agree.
TEST(TextStyles, PointSizes) {
    const std::pair<TextStyle, double> table[] = {
        {TextStyle::largeTitle, 34}, {TextStyle::title, 28},    {TextStyle::title2, 22},
        {TextStyle::title3, 20},     {TextStyle::headline, 17}, {TextStyle::subheadline, 15},
        {TextStyle::body, 17},       {TextStyle::callout, 16},  {TextStyle::footnote, 13},
        {TextStyle::caption, 12},    {TextStyle::caption2, 11},
    };
    for (const auto& [style, size] : table) {
        EXPECT_EQ(pointSize(style), size);
        EXPECT_EQ(font(style).pixelSize(), int(size));
    }
}

}  // namespace
