#include "components/Animation.h"
#include "components/Appearance.h"
#include "components/NavigationLink.h"
#include "components/SymbolView.h"
#include "editor/AssetColors.h"
#include "platform/ImageAnalyzer.h"
#include "shell/HomeView.h"
#include "shell/settings/MarkupSettingsPage.h"
#include "shell/settings/SettingsPages.h"
#include "shell/settings/SettingsView.h"
#include "support/FakeTextRecognizer.h"
#include "support/TestPaths.h"
#include "support/TestServices.h"
#include "tools/CategoryItemView.h"
#include "tools/FrameBarItem.h"
#include "tools/FrameBarView.h"

#include <QCheckBox>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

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

QRect within(QWidget* child, QWidget* ancestor) {
    return QRect(child->mapTo(ancestor, QPoint(0, 0)), child->size());
}

// Dark appearance on, the home screen's text tools on a recogniser that finds nothing.
class DarkContrast : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        platform::ImageAnalyzer::setSupportedForTesting(true);
        quaystone::Appearance::setOverride(quaystone::ColorScheme::dark);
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
        QImage image(item->size(), QImage::Format_ARGB32);
        image.fill(background);
        item->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const int captionHeight = item->fontMetrics().height();
        const QRect caption(0, item->height() - captionHeight, item->width(), captionHeight);
        EXPECT_GE(strongestContrast(image, caption, background), 3.0) << item->caption().toStdString();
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

}  // namespace
