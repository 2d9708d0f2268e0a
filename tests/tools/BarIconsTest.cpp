/*
 * Checks, for each bar and tile icon name, that Symbols has its own drawing and renders it at 18 x
 * 18 in the given yellow tint. The render must have more than ten fully opaque pixels, all exactly
 * that tint. Partly transparent pixels are skipped, since antialiased edges blend the tint with
 * transparency.
 */
#include "components/Symbols.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using quaystone::Symbols;

class BarIcons : public ::testing::TestWithParam<const char*> {};

// Every icon the bars and tiles draw is one of our own drawings and shows in the tint it is given.
TEST_P(BarIcons, RenderFromOurOwnDrawingInTheTint) {
    const QString name = QString::fromLatin1(GetParam());
    ASSERT_TRUE(Symbols::hasOwnDrawing(name));
    const QImage image = Symbols::render(name, QSize(18, 18), QColor(255, 204, 0));
    ASSERT_EQ(image.size(), QSize(18, 18));
    int inked = 0, otherColour = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 255) continue;
            ++inked;
            otherColour += c != QColor(255, 204, 0);
        }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(otherColour, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, BarIcons,
    ::testing::Values("ic-undo", "ic-eraser", "ic-settings", "ic-share", "ic-trash", "ic-search", "ic-word", "ic-line",
                      "ic-manual", "ic-redact", "ic-highlight", "ic-strikethrough", "ic-underline", "ic-blur",
                      "ic-pixelated", "ic-invert", "ic-focus", "ic-tool-markup", "ic-tool-draw", "ic-tool-filter",
                      "ic-tool-crop", "ic-device-frame", "ic-tool-scan"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        // gtest test names allow only letters, digits and underscores, so hyphens become
        // underscores: ic-tool-crop becomes ic_tool_crop.
        std::string name = info.param;
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });

}  // namespace
