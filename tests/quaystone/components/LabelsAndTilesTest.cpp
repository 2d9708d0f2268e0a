/*
 * Builds each quaystone view component through GuiFixture, lays it out or grabs it as an image
 * with shot(), and reads back sizes, child geometry, palette colours, text formats and single
 * pixels. The components are IconTile, BorderedLabel, NothingView, HUDView and ActivityIndicator.
 * Pixel checks pick coordinates from the sizes set in each test, so changing a size means
 * re-deriving the points. Some tests switch the colour scheme with Appearance::setOverride or turn
 * on Animation before painting. ActivityIndicator is rendered onto a white image by
 * paintedOnWhite, so anything it leaves transparent reads as white.
 */
#include "GuiFixture.h"

#include "components/ActivityIndicator.h"
#include "components/BorderedLabel.h"
#include "components/Color.h"
#include "components/HUDView.h"
#include "components/IconTile.h"
#include "components/NothingView.h"
#include "components/SymbolView.h"

#include <QLabel>
#include <QTest>
#include <QLayout>

namespace {

using namespace quaystone;

using IconTileView = GuiFixture;

// The inset is a fifth of the side on every edge, leaving three fifths for the symbol: side 30
// gives an image rect of (6, 6, 18, 18), side 60 gives (12, 12, 36, 36).
TEST_F(IconTileView, IsASquareWithTheSymbolInsetByAFifth) {
    for (double side : {30.0, 60.0}) {
        IconTile tile(Color::systemBlue(), Image::systemName(QStringLiteral("circle.fill")), side);
        EXPECT_EQ(tile.size(), QSize(int(side), int(side)));
        EXPECT_EQ(tile.imageRect(), QRectF(side / 5, side / 5, side * 3 / 5, side * 3 / 5));
    }
}

TEST_F(IconTileView, GradientRunsFromLighterAtTheTopToTheColourAndTheCornersAreCut) {
    const Color orange = Color::systemOrange();
    IconTile tile(orange, Image::systemName(QStringLiteral("circle.fill")), 30);
    const QImage image = shot(tile);
    // away from the symbol, at the left edge of the straight part
    const QColor top = image.pixelColor(2, 9);
    // Column 2 lies left of the symbol area, which runs from 6 to 24 on a 30-point tile. Row 9
    // sits high on the straight edge and row 27 low on it, and the top must be at least 0.03
    // lighter.
    const QColor bottom = image.pixelColor(2, 27);
    EXPECT_GT(top.lightnessF(), bottom.lightnessF() + 0.03);
    // The bottom-centre pixel must be within near()'s allowance of 8 of the plain colour, so the
    // gradient ends on the colour itself.
    EXPECT_TRUE(near(image.pixelColor(15, 29), orange.toQColor(), 8));
    // The extreme corner pixels fall outside the rounded outline and stay fully transparent.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(29, 29).alpha(), 0);
    // The tile centre (15, 15) lies inside the 18-point symbol area, where the filled circle
    // covers it.
    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::white));  // the white symbol
    EXPECT_NE(image.pixelColor(15, 3), QColor(Qt::white));   // inset: no symbol at the top
}

// Black has HSL lightness 0 and white has 1, and both light stops are expected exactly 0.1 higher.
// The stop is lifted by a fixed amount, and for white it goes past 1 rather than being held there.
TEST_F(IconTileView, LightStopOfBlackAndWhite) {
    EXPECT_NEAR(Color::sRGB(0, 0, 0).lightGradientStart().hslComponents().lightness, 0.1, 1e-12);
    EXPECT_NEAR(Color::sRGB(1, 1, 1).lightGradientStart().hslComponents().lightness, 1.1, 1e-12);
}

using BorderedLabelView = GuiFixture;

TEST_F(BorderedLabelView, WithoutSubtitleShowsOneLineBesideA30PointTile) {
    BorderedLabel label(QStringLiteral("Redact"), std::nullopt,
                        Image::systemName(QStringLiteral("text.redaction")), Color::systemIndigo());
    label.resize(300, 44);
    // Activating the layout places the children now, so their geometry can be read without an
    // event loop.
    label.layout()->activate();
    EXPECT_EQ(label.subtitleLabel(), nullptr);
    EXPECT_EQ(label.tile()->size(), QSize(30, 30));
    EXPECT_EQ(label.tile()->color(), Color::systemIndigo());
    // QRect::right() is left + width - 1, so a strict less-than means the tile and the title share
    // no column.
    EXPECT_LT(label.tile()->geometry().right(), label.titleLabel()->geometry().left());
    EXPECT_EQ(label.tile()->geometry().left(), 0);  // leading
    EXPECT_EQ(label.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(label.titleLabel()->palette().color(QPalette::WindowText), Color::label().toQColor());
}

TEST_F(BorderedLabelView, SubtitleIsSmallerAndSecondaryUnderTheTitle) {
    auto* label = BorderedLabel::withSymbol(QStringLiteral("Terms of Use"), QStringLiteral("Read them"),
                                            QStringLiteral("doc.text.fill"), Color::systemGreen());
    // withSymbol hands back a bare pointer; the unique_ptr deletes it when the test ends.
    std::unique_ptr<BorderedLabel> owner(label);
    label->resize(300, 60);
    label->layout()->activate();
    ASSERT_NE(label->subtitleLabel(), nullptr);
    EXPECT_EQ(label->subtitleLabel()->font().pixelSize(), 13);
    EXPECT_GT(label->titleLabel()->font().pixelSize(), 13);
    // The subtitle's top must lie below the title's inclusive bottom, so the two never overlap.
    EXPECT_GT(label->subtitleLabel()->geometry().top(), label->titleLabel()->geometry().bottom());
    EXPECT_EQ(label->subtitleLabel()->palette().color(QPalette::WindowText), BorderedLabel::subtitleColor());
}

// The secondary colour alone reads at about 3.5:1 on a light row: the subtitle keeps its grey, only as
// much more opaque as reading it needs; on a dark row, where it reads already, it stays as it is.
TEST_F(BorderedLabelView, SubtitleReadsOnARowAndStaysDimmerThanTheTitle) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        Appearance::setOverride(scheme);
        // The row colour is resolved for this scheme through QColor, giving a fixed colour to
        // blend over.
        const Color row = Color::fromQColor(Color::secondarySystemGroupedBackground().toQColor(scheme));
        const QColor secondary = Color::secondaryLabel().toQColor(scheme);
        const QColor subtitle = BorderedLabel::subtitleColor();
        // The subtitle is composited over the row and must reach 4.5:1 against that same row.
        EXPECT_GE(row.blended(Color::fromQColor(subtitle)).contrastRatio(row), 4.5);
        // rgb() drops alpha, so the subtitle keeps the secondary grey's exact RGB and only its
        // opacity may differ.
        EXPECT_EQ(subtitle.rgb(), secondary.rgb());
        EXPECT_LT(subtitle.alphaF(), 1.0f);
        // The subtitle's alpha is only raised when the plain secondary colour falls short of
        // 4.5:1.
        if (row.blended(Color::fromQColor(secondary)).contrastRatio(row) >= 4.5)
            EXPECT_FLOAT_EQ(subtitle.alphaF(), secondary.alphaF());
        else
            EXPECT_GT(subtitle.alphaF(), secondary.alphaF());
    }
}

TEST_F(BorderedLabelView, TextsAreShownAsWrittenAndFollowTheAppearance) {
    // Tags and an entity: with plain text the label must show these characters literally, not bold
    // text and an ampersand.
    const QString markup = QStringLiteral("<b>Settings</b> &amp; more");
    BorderedLabel label(markup, markup, Image::systemName(QStringLiteral("star")), Color::systemRed());
    for (QLabel* l : {label.titleLabel(), label.subtitleLabel()}) {
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
        EXPECT_EQ(l->text(), markup);
    }
    // The label is not rebuilt after the override, so its palette must follow the appearance
    // change by itself.
    Appearance::setOverride(ColorScheme::dark);
    EXPECT_EQ(label.titleLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
}

using NothingViewTest = GuiFixture;

TEST_F(NothingViewTest, StacksSymbolAndTitle8ApartInsidePadding16) {
    NothingView view(QStringLiteral("No items"), std::nullopt, QStringLiteral("tray"));
    view.resize(240, 200);
    view.layout()->activate();
    EXPECT_EQ(view.subtitleLabel(), nullptr);
    EXPECT_EQ(view.layout()->contentsMargins(), QMargins(16, 16, 16, 16));
    // geometry().bottom() is inclusive, so top - bottom - 1 is the number of empty pixel rows
    // between the symbol and the title.
    EXPECT_EQ(view.titleLabel()->geometry().top() - view.symbolView()->geometry().bottom() - 1, 8);
    EXPECT_EQ(view.symbolView()->geometry().center().x(), view.rect().center().x());
    EXPECT_EQ(view.titleLabel()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(view.symbolView()->name(), QStringLiteral("tray"));
}

TEST_F(NothingViewTest, SubtitleIsCalloutSizedAndTextsArePlain) {
    // Markup in the title must stay literal, just as in BorderedLabel.
    const QString title = QStringLiteral("<i>settings.title</i>");
    NothingView view(title, QStringLiteral("Second"), QStringLiteral("tray"));
    ASSERT_NE(view.subtitleLabel(), nullptr);
    EXPECT_EQ(view.subtitleLabel()->font().pixelSize(), 16);
    EXPECT_EQ(view.titleLabel()->text(), title);
    EXPECT_EQ(view.titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(view.subtitleLabel()->textFormat(), Qt::PlainText);
}

using HUDViewTest = GuiFixture;

TEST_F(HUDViewTest, IsARoundedPanelWithTheSpinnerCentred) {
    HUDView hud(QSizeF(100, 100));
    EXPECT_EQ(hud.size(), QSize(100, 100));
    hud.show();
    EXPECT_EQ(hud.indicator()->size(), QSize(30, 30));
    // The 30 x 30 spinner is centred on the panel: its geometry centre equals the panel rect's
    // centre.
    EXPECT_EQ(hud.indicator()->geometry().center(), hud.rect().center());
    const QImage image = shot(hud);
    // The corner pixel lies outside the rounded panel. The points (50, 3) and (8, 50) lie just
    // inside the top and left edges and must be mostly opaque.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);     // rounded corner
    EXPECT_GT(image.pixelColor(50, 3).alpha(), 150);  // panel edge
    EXPECT_GT(image.pixelColor(8, 50).alpha(), 150);
    hud.hide();
}

using ActivityIndicatorTest = GuiFixture;

// A premultiplied image filled with white first, so transparent parts of the spinner show the
// white page.
QImage paintedOnWhite(ActivityIndicator& spinner) {
    QImage image(spinner.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    spinner.render(&image);
    return image;
}

// The frames are drawn once and kept: a new colour or backdrop must reach the next paint all the same.
TEST_F(ActivityIndicatorTest, PaintsItsLookAndAChangedLookAtOnce) {
    struct Look {
        QColor spokes;
        QColor backdrop;
    };
    ActivityIndicator spinner(2.0);  // 40 x 40: the top spoke runs from y 2 to 11 at x 20
    ASSERT_EQ(spinner.step(), 0);
    // The same spinner is repainted with three looks in turn. If its kept frame ignored a change,
    // the blue and green looks would still read red at the top spoke.
    for (const Look& look : {Look{Qt::red, Qt::transparent}, Look{Qt::blue, Qt::yellow}, Look{Qt::darkGreen, Qt::cyan}}) {
        spinner.setColor(look.spokes);
        spinner.setBackdrop(look.backdrop);
        const QImage image = paintedOnWhite(spinner);
        EXPECT_EQ(image.pixelColor(20, 7), look.spokes) << "the brightest spoke points up at the first step";
        // Between two spokes, inside the disc: the backdrop, or the page without one.
        EXPECT_EQ(image.pixelColor(25, 6), look.backdrop.alpha() ? look.backdrop : QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white)) << "outside the disc";
    }
}

// Each step's frame is drawn when first shown: a later step shows its own, the brightest spoke turned on.
TEST_F(ActivityIndicatorTest, ALaterStepShowsItsOwnFrame) {
    ActivityIndicator spinner(2.0);
    spinner.setColor(Qt::red);
    (void)paintedOnWhite(spinner);  // step 0's frame is made and kept
    quaystone::Animation::setEnabled(true);  // the spinner turns only while animations run
    spinner.show();
    // Waits up to 5000 ms for the spinner to reach step 2 on its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return spinner.step() == 2; }, 5000));
    spinner.hide();  // holds the step
    ASSERT_EQ(spinner.step(), 2);
    const QImage image = paintedOnWhite(spinner);
    // At step 2 the brightest spoke is at (33, 20), right of the centre (20, 20), and the top
    // spoke's point (20, 7) is no longer full red.
    EXPECT_EQ(image.pixelColor(33, 20), QColor(Qt::red)) << "two steps on, the brightest spoke points right";
    EXPECT_NE(image.pixelColor(20, 7), QColor(Qt::red)) << "the top spoke has faded";
}

}  // namespace
