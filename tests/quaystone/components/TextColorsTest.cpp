/*
 * Checks dimTextLegibly: a label takes its host's placeholder colour as its text colour, raising
 * only the alpha when that colour blended over the window falls below a 4.5:1 contrast ratio, and
 * keeps following the host when its palette changes. Each of three host styles runs as its own
 * named test case.
 */
#include "GuiFixture.h"

#include "components/Color.h"
#include "components/TextColors.h"

#include <QLabel>

namespace {

using namespace quaystone;

// Blending the text over the opaque background first means a translucent colour is judged as it
// appears, then its contrast is measured against that same background.
double ratioOn(const QColor& text, const QColor& background) {
    const Color under = Color::fromQColor(background);
    return under.blended(Color::fromQColor(text)).contrastRatio(under);
}

// Only Window and PlaceholderText are set; every other role keeps the default palette value.
QPalette styled(QColor window, QColor placeholder) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    return palette;
}

struct HostStyle {
    const char* name;
    QColor window;
    QColor placeholder;
    // True when the placeholder already reaches 4.5:1 on the window, in which case its alpha must
    // be left as it is.
    bool readsAlready;
};

class DimmedText : public GuiFixture, public ::testing::WithParamInterface<HostStyle> {};

// The label shows the host's placeholder colour, more opaque only where that does not read; a host that
// restyles itself later is followed, as the placeholder role alone would be.
TEST_P(DimmedText, ReadsOnTheHostsWindowAndFollowsARestyle) {
    const HostStyle& style = GetParam();
    QWidget host;
    auto* label = new QLabel(QStringLiteral("The icon failed to load."), &host);
    // The host palette is set after the call, so the label must react to a later palette change
    // rather than read the colour once.
    dimTextLegibly(label);
    host.setPalette(styled(style.window, style.placeholder));

    const QColor text = label->palette().color(QPalette::WindowText);
    EXPECT_GE(ratioOn(text, style.window), 4.5);
    // rgb() drops alpha, so this pins the hue and leaves alpha as the only thing that may change.
    EXPECT_EQ(text.rgb(), style.placeholder.rgb());
    if (style.readsAlready)
        EXPECT_EQ(text.alpha(), style.placeholder.alpha());
    else
        EXPECT_GT(text.alpha(), style.placeholder.alpha());

    // Back on another style, the label follows again.
    host.setPalette(styled(QColor(28, 29, 34), QColor(235, 235, 245, 153)));
    // The dark-page style already reads, so after the restyle the text must equal the placeholder
    // exactly, alpha 153 included.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(235, 235, 245, 153));
}

// The last argument names each instance after its style, so failures show which host broke.
INSTANTIATE_TEST_SUITE_P(
    Hosts, DimmedText,
    ::testing::Values(HostStyle{"FaintBlackOnLightGrey", QColor(239, 239, 239), QColor(0, 0, 0, 128), false},
                      HostStyle{"SecondaryOnWhite", Qt::white, QColor(60, 60, 67, 153), false},
                      HostStyle{"LightOnDarkPage", QColor(28, 29, 34), QColor(235, 235, 245, 153), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
