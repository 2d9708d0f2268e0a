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
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>

namespace {

using namespace lumaveil;

// Relative luminance and contrast ratio as the usual accessibility guidance defines them.
double luminance(QColor c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any pixel of `area` has with `background`: what the eye picks out.
double strongestContrast(const QImage& image, QRect area, QColor background) {
    double best = 1;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), background));
    return best;
}

// A bar tile drawn on the bar's `background`: how its caption, the strip at its foot, stands out.
double captionContrast(QWidget* tile, QColor background) {
    QImage image(tile->size(), QImage::Format_ARGB32);
    image.fill(background);
    tile->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int captionHeight = tile->fontMetrics().height();
    return strongestContrast(image, QRect(0, tile->height() - captionHeight, tile->width(), captionHeight), background);
}

QRect within(QWidget* child, QWidget* ancestor) {
    return QRect(child->mapTo(ancestor, QPoint(0, 0)), child->size());
}

// One appearance on, the home screen's text tools on a recogniser that finds nothing.
class AppearanceContrast : public testsupport::TestPaths {
protected:
    virtual quaystone::ColorScheme scheme() const = 0;

    void SetUp() override {
        TestPaths::SetUp();
        platform::ImageAnalyzer::setSupportedForTesting(true);
        quaystone::Appearance::setOverride(scheme());
        quaystone::Animation::setEnabled(false);  // pixels are read as soon as the screen is shown
    }
    void TearDown() override {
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
    const QColor background = shot.pixelColor(capsule.left() - 4, capsule.center().y());
    // The capsule's edge against the screen behind it.
    EXPECT_GE(strongestContrast(shot, QRect(capsule.left(), capsule.center().y() - 2, 3, 5), background),
              3.0);
    // Each unselected tile's symbol against the capsule.
    const QColor fill = shot.pixelColor(capsule.left() + 8, capsule.center().y());
    int unselected = 0;
    for (auto* tile : bar->findChildren<CategoryItemView*>()) {
        if (tile->isSelected()) continue;
        ++unselected;
        EXPECT_GE(strongestContrast(shot, within(tile, &home), fill), 3.0);
    }
    EXPECT_GT(unselected, 0);
}

TEST_F(DarkContrast, UnselectedFrameCaptionsReadOnTheBar) {
    FrameBarView bar(state, services.notifications);
    bar.resize(600, 160);
    bar.show();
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
        const QColor row = shot.pixelColor(area.left() - 3, area.center().y());
        EXPECT_GE(strongestContrast(shot, area, row), 3.0);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(DarkContrast, SettingsCheckboxesReadOnTheirRows) {
    std::unique_ptr<MarkupSettingsPage> owned(
        MarkupSettingsPage::make(SettingsPage::redact, state, services.preferences));
    MarkupSettingsPage& page = *owned;
    page.resize(420, 1200);
    page.show();
    const QImage shot = page.grab().toImage();
    int checked = 0;
    for (QCheckBox* box : page.findChildren<QCheckBox*>()) {
        if (!box->isVisible()) continue;
        const QRect area = within(box, &page);
        const QColor row = shot.pixelColor(area.left() - 3, area.center().y());
        EXPECT_GE(strongestContrast(shot, area, row), 3.0) << box->objectName().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// ---- every text, both appearances ----

// The colour most pixels of `area` have: what the text there is drawn on.
QColor dominant(const QImage& image, QRect area) {
    QHash<QRgb, int> counts;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) std::tie(best, most) = std::pair{it.key(), it.value()};
    return QColor::fromRgb(best);
}

// Readable text: 4.5:1 between its strongest pixel and the colour most of its box has.
constexpr double readable = 4.5;

double textContrast(const QImage& shot, QRect area) {
    return strongestContrast(shot, area, dominant(shot, area));
}

// A name for each appearance in test names and messages.
std::string schemeName(quaystone::ColorScheme scheme) {
    return scheme == quaystone::ColorScheme::dark ? "dark" : "light";
}

class TextContrast : public AppearanceContrast, public ::testing::WithParamInterface<quaystone::ColorScheme> {
protected:
    quaystone::ColorScheme scheme() const override { return GetParam(); }

    // Every visible label of `screen` with text reads on the pixels behind it; returns how many were read.
    int expectLabelsRead(QWidget* screen) {
        screen->show();
        QCoreApplication::processEvents();
        const QImage shot = screen->grab().toImage();
        int read = 0;
        for (QLabel* label : screen->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(screen) || label->text().trimmed().isEmpty() || label->size().isEmpty())
                continue;
            const QRect area = within(label, screen) & shot.rect();
            if (area.isEmpty()) continue;
            EXPECT_GE(textContrast(shot, area), readable)
                << schemeName(scheme()) << ": \"" << label->text().toStdString() << "\" on "
                << dominant(shot, area).name().toStdString();
            ++read;
        }
        return read;
    }
};

// The settings screen, its header on the bars' colour as the app sets it at start.
TEST_P(TextContrast, EveryLabelOfTheSettingsScreenReads) {
    const quaystone::NavigationBarAppearance before = quaystone::NavigationBarAppearance::standard();
    LumaveilApp::styleNavigationBars();
    SettingsView settings(state, services.get());
    settings.resize(420, 800);
    EXPECT_GT(expectLabelsRead(&settings), 0);
    quaystone::NavigationBarAppearance::setStandard(before);
}

TEST_P(TextContrast, TheEmptyMoreAppsPageReadsOnASettingsPage) {
    QWidget page;
    applySettingsPageStyle(&page);
    auto* layout = new QVBoxLayout(&page);
    auto* apps = new quaystone::MoreAppsView({}, {}, &page);
    layout->addWidget(apps);
    page.resize(420, 600);
    EXPECT_EQ(expectLabelsRead(&page), 2) << "\"No Other Apps Yet\" and its sentence";
}

// As the library's gallery shows it: on the grouped background of the appearance.
TEST_P(TextContrast, AnEmptyViewReadsOnTheAppearancesBackground) {
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, quaystone::Color::systemGroupedBackground().toQColor());
    sheet.setPalette(palette);
    auto* layout = new QVBoxLayout(&sheet);
    layout->addWidget(new quaystone::NothingView(QStringLiteral("No Photos"),
                                                 QStringLiteral("Pick one to start."), QStringLiteral("tray"),
                                                 &sheet));
    sheet.resize(360, 300);
    EXPECT_EQ(expectLabelsRead(&sheet), 2);
}

// The scan tool's panel with a code that holds an address: "QR Code · Link" and the address.
TEST_P(TextContrast, TheLiveTextPanelsCodeRowReads) {
    HomeView home(state, recognizer, services.get());  // the panel sits on the editor's colours
    home.resize(420, 800);
    LiveTextPanel* panel = new LiveTextPanel(&home);
    platform::MachineReadableCode code;
    code.content = QStringLiteral("https://example.org/menu");
    panel->setAnalysis({QStringLiteral("Menu"), {code}});
    panel->setGeometry(10, 200, 400, 240);
    panel->show();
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
    picture.fill(QColor(90, 140, 200));
    state.document().show(picture);
    FilterBarView bar(state, services.get());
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
    EXPECT_EQ(checked, 10);
}

INSTANTIATE_TEST_SUITE_P(Appearances, TextContrast,
                         ::testing::Values(quaystone::ColorScheme::light, quaystone::ColorScheme::dark),
                         [](const auto& info) { return schemeName(info.param); });

}  // namespace
