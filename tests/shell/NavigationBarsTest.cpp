/*
 * Checks the process-wide standard NavigationBarAppearance. styleNavigationBars must set its
 * background to AssetColors::secondary and make its shadow fully transparent, and SettingsView
 * must paint its header from whatever standard is set: the background at the top and the shadow as
 * a hairline at row 43. Both tests change shared static state, so each saves the standard first
 * and restores it at the end.
 */
#include "components/NavigationBarAppearance.h"
#include "editor/AssetColors.h"
#include "shell/LumaveilApp.h"
#include "shell/settings/SettingsView.h"
#include "support/TestServices.h"

#include <gtest/gtest.h>

namespace {

TEST(NavigationBars, StartUpPutsEveryBarOnTheBarColourWithoutAHairline) {
    const quaystone::NavigationBarAppearance before = quaystone::NavigationBarAppearance::standard();
    // Without this check, a default that already had the secondary colour would make the later
    // equality prove nothing.
    EXPECT_NE(before.backgroundColor, lumaveil::AssetColors::secondary());
    lumaveil::LumaveilApp::styleNavigationBars();
    const auto& styled = quaystone::NavigationBarAppearance::standard();
    EXPECT_EQ(styled.backgroundColor, lumaveil::AssetColors::secondary());
    EXPECT_EQ(styled.shadowColor.toQColor().alpha(), 0);
    quaystone::NavigationBarAppearance::setStandard(before);
}

TEST(NavigationBars, TheSettingsHeaderPaintsWithTheStandardAppearance) {
    const quaystone::NavigationBarAppearance before = quaystone::NavigationBarAppearance::standard();
    quaystone::NavigationBarAppearance marked;
    // Two very different colours show which appearance field produced each sampled pixel.
    marked.backgroundColor = quaystone::Color::fromQColor(QColor(10, 200, 30));
    marked.shadowColor = quaystone::Color::fromQColor(QColor(250, 0, 0));
    quaystone::NavigationBarAppearance::setStandard(marked);
    lumaveil::StateManager state;
    testsupport::TestServices services;
    lumaveil::SettingsView settings(state, services.get());
    settings.resize(390, 700);
    const QImage shot = settings.grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(10, 200, 30));
    EXPECT_EQ(shot.pixelColor(2, 43), QColor(250, 0, 0)) << "the hairline under the bar";
    quaystone::NavigationBarAppearance::setStandard(before);
}

}  // namespace
