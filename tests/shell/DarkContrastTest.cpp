/*
 * Pixel tests that text and controls stand out from what they are drawn on in each appearance. The
 * fixture forces a colour scheme and turns animation off. Each test then grabs a rendered screen
 * and compares pixels using the ContrastChecks.h helpers. Symbols, edges and some captions must
 * reach 3:1 against a sampled or known background, and text must reach readable against its box's
 * dominant colour. DarkContrast checks the dark scheme only, while TextContrast runs its checks
 * for light and dark.
 */
#include "ContrastChecks.h"
#include "components/Animation.h"
#include "components/Appearance.h"
#include "components/NavigationLink.h"
#include "components/SymbolView.h"
#include "editor/AssetColors.h"
#include "platform/ImageAnalyzer.h"
#include "shell/HomeView.h"
#include "shell/LumaveilApp.h"
#include "components/NavigationBarAppearance.h"
#include "shell/settings/MarkupSettingsPage.h"
#include "shell/settings/SettingsPages.h"
#include "shell/settings/SettingsView.h"
#include "support/FakeTextRecognizer.h"
#include "support/TestPaths.h"
#include "support/TestServices.h"
#include "tools/CategoryItemView.h"
#include "tools/FrameBarItem.h"
#include "tools/FilterBarItem.h"
#include "tools/FilterBarView.h"
#include "tools/FrameBarView.h"
#include "tools/LiveTextPanel.h"
#include "shell/settings/SettingsStyle.h"
#include "components/Color.h"
#include "components/NothingView.h"
#include "flow/MoreAppsView.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace lumaveil;
using namespace contrasttest;

// One appearance on, the home screen's text tools on a recogniser that finds nothing.
class AppearanceContrast : public testsupport::TestPaths {
protected:
    // Each subclass picks the scheme that SetUp forces before any widget is built.
    virtual quaystone::ColorScheme scheme() const = 0;

    void SetUp() override {
        TestPaths::SetUp();
        platform::ImageAnalyzer::setSupportedForTesting(true);
        quaystone::Appearance::setOverride(scheme());
        quaystone::Animation::setEnabled(false);  // pixels are read as soon as the screen is shown
    }
    void TearDown() override {
        // Teardown undoes SetUp in reverse order, so later tests see the real appearance and
        // analyser.
        quaystone::Animation::setEnabled(true);
        quaystone::Appearance::setOverride(std::nullopt);
        platform::ImageAnalyzer::setSupportedForTesting(std::nullopt);
        TestPaths::TearDown();
    }

    StateManager state;
    testsupport::FakeTextRecognizer recognizer;
    testsupport::TestServices services{*defaults, testsupport::TestServices::Reach::library};
};

class DarkContrast : public AppearanceContrast {
protected:
    quaystone::ColorScheme scheme() const override { return quaystone::ColorScheme::dark; }
};

TEST_F(DarkContrast, TheCategoryCapsuleAndItsUnselectedTilesStandOut) {
    HomeView home(state, recognizer, services.get());
    home.resize(420, 800);
    home.show();
    QWidget* bar = home.categoryBar();
    ASSERT_NE(bar, nullptr);
    const QImage shot = home.grab().toImage();
    const QRect capsule = within(bar, &home);
    // The screen colour sampled 4 pixels left of the capsule at its mid-height, outside the
    // capsule.
    const QColor background = shot.pixelColor(capsule.left() - 4, capsule.center().y());
    // The capsule's edge against the screen behind it.
    EXPECT_GE(strongestContrast(shot, QRect(capsule.left(), capsule.center().y() - 2, 3, 5), background),
              3.0);
    // Each unselected tile's symbol against the capsule.
    const QColor fill = shot.pixelColor(capsule.left() + 8, capsule.center().y());
    // Counted so the test fails if no tile was actually checked.
    int unselected = 0;
    for (auto* tile : bar->findChildren<CategoryItemView*>()) {
        if (tile->isSelected()) continue;
        ++unselected;
        // Each unselected tile is compared with the capsule's fill, sampled 8 pixels inside its
        // left edge.
        EXPECT_GE(strongestContrast(shot, within(tile, &home), fill), 3.0);
    }
    EXPECT_GT(unselected, 0);
}

TEST_F(DarkContrast, UnselectedFrameCaptionsReadOnTheBar) {
    FrameBarView bar(state, services.notifications);
    bar.resize(600, 160);
    bar.show();
    // The bar is drawn on AssetColors::secondary; unselected captions must reach 3:1 against it.
    const QColor background = AssetColors::secondary().toQColor();
    int checked = 0;
    for (FrameBarItem* item : bar.items()) {
        if (item->isSelected()) continue;
        EXPECT_GE(captionContrast(item, background), 3.0) << item->caption().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(DarkContrast, SettingsChevronsReadOnTheirRows) {
    SettingsView settings(state, services.get());
    settings.resize(420, 800);
    settings.show();
    const QImage shot = settings.grab().toImage();
    int checked = 0;
    for (auto* link : settings.findChildren<quaystone::NavigationLink*>()) {
        if (!link->isVisible() || !link->showsChevron()) continue;
        auto* chevron = link->findChild<quaystone::SymbolView*>();
        ASSERT_NE(chevron, nullptr);
        const QRect area = within(chevron, &settings);
        // The row colour sampled 3 pixels left of the chevron.
        const QColor row = shot.pixelColor(area.left() - 3, area.center().y());
        EXPECT_GE(strongestContrast(shot, area, row), 3.0);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(DarkContrast, SettingsCheckboxesReadOnTheirRows) {
    // make returns a page that the unique_ptr then owns.
    std::unique_ptr<MarkupSettingsPage> owned(
        MarkupSettingsPage::make(SettingsPage::redact, state, services.preferences));
    MarkupSettingsPage& page = *owned;
    // Tall enough to lay out all the rows.
    page.resize(420, 1200);
    page.show();
    const QImage shot = page.grab().toImage();
    int checked = 0;
    for (QCheckBox* box : page.findChildren<QCheckBox*>()) {
        if (!box->isVisible()) continue;
        const QRect area = within(box, &page);
        // The row colour sampled just left of the box.
        const QColor row = shot.pixelColor(area.left() - 3, area.center().y());
        EXPECT_GE(strongestContrast(shot, area, row), 3.0) << box->objectName().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// ---- every text, both appearances ----

class TextContrast : public AppearanceContrast, public ::testing::WithParamInterface<quaystone::ColorScheme> {
protected:
    quaystone::ColorScheme scheme() const override { return GetParam(); }
};

// The settings screen, its header on the bars' colour as the app sets it at start.
TEST_P(TextContrast, EveryLabelOfTheSettingsScreenReads) {
    // styleNavigationBars changes the shared standard appearance; it is saved here and restored at
    // the end, since a failing EXPECT does not stop the test.
    const quaystone::NavigationBarAppearance before = quaystone::NavigationBarAppearance::standard();
    LumaveilApp::styleNavigationBars();
    SettingsView settings(state, services.get());
    settings.resize(420, 800);
    EXPECT_GT(expectTextsRead(&settings, scheme()), 0);
    quaystone::NavigationBarAppearance::setStandard(before);
}

TEST_P(TextContrast, TheEmptyMoreAppsPageReadsOnASettingsPage) {
    QWidget page;
    applySettingsPageStyle(&page);
    auto* layout = new QVBoxLayout(&page);
    // With empty lists the view shows its empty state, a title and a sentence.
    auto* apps = new quaystone::MoreAppsView({}, {}, &page);
    layout->addWidget(apps);
    page.resize(420, 600);
    EXPECT_EQ(expectTextsRead(&page, scheme()), 2) << "\"No Other Apps Yet\" and its sentence";
}

// As the library's gallery shows it: on the grouped background of the appearance.
TEST_P(TextContrast, AnEmptyViewReadsOnTheAppearancesBackground) {
    QWidget sheet;
    // Auto-fill makes the palette's Window colour actually paint behind the view.
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, quaystone::Color::systemGroupedBackground().toQColor());
    sheet.setPalette(palette);
    auto* layout = new QVBoxLayout(&sheet);
    layout->addWidget(new quaystone::NothingView(QStringLiteral("No Photos"),
                                                 QStringLiteral("Pick one to start."), QStringLiteral("tray"),
                                                 &sheet));
    sheet.resize(360, 300);
    EXPECT_EQ(expectTextsRead(&sheet, scheme()), 2);
}

// The scan tool's panel with a code that holds an address: "QR Code · Link" and the address.
TEST_P(TextContrast, TheLiveTextPanelsCodeRowReads) {
    HomeView home(state, recognizer, services.get());  // the panel sits on the editor's colours
    home.resize(420, 800);
    // The panel is a child of home, which owns it.
    LiveTextPanel* panel = new LiveTextPanel(&home);
    platform::MachineReadableCode code;
    code.content = QStringLiteral("https://example.org/menu");
    // Recognised text "Menu" and one machine-readable code holding a URL, which the kind label
    // names "QR Code · Link".
    panel->setAnalysis({QStringLiteral("Menu"), {code}});
    panel->setGeometry(10, 200, 400, 240);
    panel->show();
    // Raised above home's other children so the grab shows it on top.
    panel->raise();
    ASSERT_EQ(panel->codeRows().size(), 1u);
    EXPECT_EQ(panel->codeRows().front().kind->text(), QStringLiteral("QR Code \u00b7 Link"));
    home.show();
    QCoreApplication::processEvents();
    const QImage shot = home.grab().toImage();
    for (QLabel* label : {panel->codeRows().front().kind, panel->codeRows().front().content}) {
        const QRect area = within(label, &home);
        EXPECT_GE(textContrast(shot, area), readable)
            << schemeName(scheme()) << ": " << label->text().toStdString() << " on "
            << dominant(shot, area).name().toStdString();
    }
}

// The filter bar's captions that are not selected, on the bar.
TEST_P(TextContrast, UnselectedFilterCaptionsReadOnTheBar) {
    QImage picture(400, 200, QImage::Format_RGB32);
    // A flat mid-blue picture gives the filter tiles something to preview.
    picture.fill(QColor(90, 140, 200));
    state.document().show(picture);
    FilterBarView bar(state, services.get());
    // Wide enough to lay out every filter tile.
    bar.resize(1400, 160);
    bar.show();
    const QColor background = AssetColors::secondary().toQColor();
    int checked = 0;
    for (FilterBarItem* item : bar.items()) {
        if (item->isSelected()) continue;
        EXPECT_GE(captionContrast(item, background), readable)
            << schemeName(scheme()) << ": " << item->caption().toStdString();
        ++checked;
    }
    // Exactly ten tiles are unselected and checked.
    EXPECT_EQ(checked, 10);
}

// Runs each TextContrast test once per scheme, named "light" and "dark".
INSTANTIATE_TEST_SUITE_P(Appearances, TextContrast,
                         ::testing::Values(quaystone::ColorScheme::light, quaystone::ColorScheme::dark),
                         [](const auto& info) { return schemeName(info.param); });

}  // namespace
