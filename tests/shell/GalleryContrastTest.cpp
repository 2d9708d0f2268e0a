/*
 * Checks the contrast of text on every screen the gallery programs write, in light and in dark
 * appearance. The galleries table maps each gallery name to its factory, and the screens table
 * lists every gallery and screen pair with whether text shows on it. GalleryContrast is
 * instantiated over both schemes times all 55 table rows, 110 cases, each building its gallery,
 * making the one named screen and counting the texts read on it. GalleryTable keeps the screens
 * table complete and in the order each gallery writes its screens, so a new screen cannot go
 * unchecked.
 */
#include "ContrastChecks.h"
#include "components/Animation.h"
#include "components/Appearance.h"
#include "gallery/BackgroundScreens.h"
#include "gallery/BarsScreens.h"
#include "gallery/ComponentScreens.h"
#include "gallery/FilterScreens.h"
#include "gallery/LibraryFlowScreens.h"
#include "gallery/OnboardingScreens.h"
#include "gallery/PeripheryScreens.h"
#include "gallery/SettingsScreens.h"
#include "support/TestPaths.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using namespace contrasttest;

// Each gallery program's screens, by the name the table below uses.
using MakeGallery = std::unique_ptr<gallery::Gallery> (*)();
// The names here must match the gallery field of the screens rows; makeGallery and GalleryTable
// both look up by them.
const std::pair<const char*, MakeGallery> galleries[] = {
    {"component", gallery::componentGallery},
    {"bars", gallery::barsGallery},
    {"filter", gallery::filterGallery},
    {"settings", gallery::settingsGallery},
    {"library_flow", gallery::libraryFlowGallery},
    {"periphery", gallery::peripheryGallery},
    {"onboarding", gallery::onboardingGallery},
    {"background", gallery::backgroundGallery},
};

// Linear search; an unknown name gives nullptr, which the test reports with the name rather than
// crashing.
std::unique_ptr<gallery::Gallery> makeGallery(const std::string& name) {
    for (const auto& [galleryName, make] : galleries)
        if (name == galleryName) return make();
    return nullptr;
}

// One screen a gallery program writes, and whether any text shows on it.
struct GalleryScreen {
    const char* gallery;
    const char* screen;
    // False for screens of pure colour or effects; the test then requires that no text at all is
    // read there.
    bool showsText;
};

// Lets gtest print a parameter as gallery/screen, e.g. "bars/crop_bars", in failure messages.
void PrintTo(const GalleryScreen& screen, std::ostream* out) {
    *out << screen.gallery << '/' << screen.screen;
}

// Every screen of every gallery program, in the order each writes them.
const GalleryScreen screens[] = {
    {"component", "labels", true},
    {"component", "tiles", true},
    {"component", "controls", true},
    {"component", "symbols", true},
    {"bars", "markup_bars", true},
    {"bars", "markup_bars_blur", true},
    {"bars", "scan_bars", true},
    {"bars", "scan_bars_long_text", true},
    {"bars", "crop_bars", true},
    {"bars", "draw_bars", true},
    {"bars", "no_photo_top_and_categories", false},
    {"filter", "filter_tiles", true},
    {"filter", "frame_tiles", true},
    {"settings", "settings", true},
    {"settings", "redact", true},
    {"settings", "highlight", true},
    {"settings", "strike", true},
    {"settings", "underline", true},
    {"settings", "blur", true},
    {"settings", "detect-strategies", true},
    {"settings", "detect-language", true},
    {"settings", "detect-language-editing", true},
    {"library_flow", "onboard-intro", true},
    {"library_flow", "onboard-page", true},
    {"library_flow", "ask-rating", true},
    {"library_flow", "more-apps", true},
    {"library_flow", "sync-linux", true},
    {"library_flow", "sync-in-progress", true},
    {"library_flow", "sync-failed", true},
    {"library_flow", "sync-succeeded", true},
    {"periphery", "gradients", true},
    {"periphery", "flow_leading", true},
    {"periphery", "flow_centre", true},
    {"periphery", "flow_trailing", true},
    {"periphery", "pager_page_2", false},
    {"periphery", "accent_colors", false},
    {"periphery", "toast_banner", true},
    {"periphery", "toast_progress", true},
    {"periphery", "zoomed_2_5", false},
    {"periphery", "visual_effects", false},
    {"onboarding", "onboarding-plain", true},
    {"onboarding", "onboarding-marked", true},
    {"onboarding", "onboarding-last-wide", true},
    {"onboarding", "notice-source", true},
    {"onboarding", "notice-linux", true},
    {"background", "background_gradient1", false},
    {"background", "background_gradient2", false},
    {"background", "background_gradient3", false},
    {"background", "background_gradient4", false},
    {"background", "background_gradient5", false},
    {"background", "background_gradient6", false},
    {"background", "background_gradient7", false},
    {"background", "background_gradient8", false},
    {"background", "background_gradient9", false},
    {"background", "background_gradient10", false},
};

// One appearance on, as the component gallery switches it, and the process folders and preferences of the
// test's own.
class GalleryContrast
    : public testsupport::TestPaths,
      public ::testing::WithParamInterface<std::tuple<quaystone::ColorScheme, GalleryScreen>> {
protected:
    // Base set-up runs first so the test's own folders and preferences exist before the appearance
    // is forced.
    void SetUp() override {
        TestPaths::SetUp();
        quaystone::Appearance::setOverride(scheme());
        // With animation off, widgets appear at their final colours and positions at once.
        quaystone::Animation::setEnabled(false);  // pixels are read as soon as the screen is shown
    }
    // Undoes SetUp in reverse order so the next test starts with animation on and no forced
    // scheme.
    void TearDown() override {
        quaystone::Animation::setEnabled(true);
        quaystone::Appearance::setOverride(std::nullopt);
        TestPaths::TearDown();
    }

    quaystone::ColorScheme scheme() const { return std::get<0>(GetParam()); }
    const GalleryScreen& screen() const { return std::get<1>(GetParam()); }
};

TEST_P(GalleryContrast, EveryTextOnTheScreenReads) {
    // A fresh gallery per case, so no screen carries state from another.
    const std::unique_ptr<gallery::Gallery> pages = makeGallery(screen().gallery);
    ASSERT_NE(pages, nullptr) << "no gallery named " << screen().gallery;
    std::unique_ptr<QWidget> shown;
    for (const gallery::Screen& page : pages->screens())
        if (page.name == QLatin1String(screen().screen)) shown = page.make();
    ASSERT_NE(shown, nullptr) << "the gallery has no screen named " << screen().screen;

    // The count returned is what the table's showsText flag is checked against below.
    const int read = expectTextsRead(shown.get(), scheme());
    // Both directions are checked, so a wrong flag in the table fails as surely as an unreadable
    // screen.
    if (screen().showsText)
        EXPECT_GT(read, 0) << "no text read: every label is hidden, empty or off the screen";
    else
        EXPECT_EQ(read, 0) << "text on a screen the table says has none";
}

// gtest names allow only letters, digits and underscores, so hyphens become underscores:
// "detect-language" in settings ends as "..._settings_detect_language".
std::string testName(const ::testing::TestParamInfo<GalleryContrast::ParamType>& info) {
    const auto& [scheme, screen] = info.param;
    std::string name = schemeName(scheme) + '_' + screen.gallery + '_' + screen.screen;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

// Every scheme is paired with every screen: 2 × 55 = 110 test cases.
INSTANTIATE_TEST_SUITE_P(Galleries, GalleryContrast,
                         ::testing::Combine(::testing::Values(quaystone::ColorScheme::light,
                                                              quaystone::ColorScheme::dark),
                                            ::testing::ValuesIn(screens)),
                         testName);

// The table above stays whole: a screen a gallery gains is checked, or this fails.
class GalleryTable : public testsupport::TestPaths {};

// QStringList equality is order-sensitive, so a screen added, removed or moved in a gallery fails
// here until the table follows.
TEST_F(GalleryTable, HoldsEveryScreenOfEveryGallery) {
    for (const auto& [name, make] : galleries) {
        QStringList listed;
        for (const GalleryScreen& screen : screens)
            if (std::string(screen.gallery) == name) listed << QString::fromLatin1(screen.screen);
        QStringList written;
        // Builds each gallery anew just to read its screen names.
        for (const gallery::Screen& screen : make()->screens()) written << screen.name;
        EXPECT_EQ(written, listed) << name;
    }
}

}  // namespace
