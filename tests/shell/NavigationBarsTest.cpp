#include "components/NavigationBarAppearance.h"
#include "editor/AssetColors.h"
#include "shell/LumaveilApp.h"

#include <gtest/gtest.h>

namespace {

TEST(NavigationBars, StartUpPutsEveryBarOnTheBarColourWithoutAHairline) {
    const quaystone::NavigationBarAppearance before = quaystone::NavigationBarAppearance::standard();
    EXPECT_NE(before.backgroundColor, lumaveil::AssetColors::secondary());
    lumaveil::LumaveilApp::styleNavigationBars();
    const auto& styled = quaystone::NavigationBarAppearance::standard();
    EXPECT_EQ(styled.backgroundColor, lumaveil::AssetColors::secondary());
    EXPECT_EQ(styled.shadowColor.toQColor().alpha(), 0);
    quaystone::NavigationBarAppearance::setStandard(before);
}

}  // namespace
