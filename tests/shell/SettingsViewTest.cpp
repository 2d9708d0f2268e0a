/*
 * Drives the settings screen in a phone-sized window the way a user would: tapping list rows
 * pushes pages onto its navigation stack and back pops them, link and button rows open addresses
 * or play haptics, and the strategy row and version footer follow StateManager and bundle data.
 * The fixture clears the shared HapticsSink and installs a recording UrlOpener handler before
 * creating the view, and destroys the view before removing the handler. Rows are found by their
 * visible label text on the list page, the stack's first widget, then clicked at their centre.
 */
#include "components/BorderedLabel.h"
#include "components/IconTile.h"
#include "components/NavigationLink.h"
#include "components/NavigationStack.h"
#include "components/Symbols.h"
#include "flow/Config.h"
#include "platform/HapticsSink.h"
#include "platform/UrlOpener.h"
#include "shell/AppActionManager.h"
#include "shell/AppInfo.h"
#include "shell/BundleInfo.h"
#include "shell/settings/DetectLanguageView.h"
#include "shell/settings/SettingsView.h"
#include "support/TestServices.h"
#include "tools/IconButton.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;

// Haptic events recorded since SetUp cleared the shared sink.
QList<platform::HapticEvent> haptics() {
    return platform::HapticsSink::shared().events();
}

// A settings screen in a phone-sized window; URL opens are recorded together with the number of
// haptics played by then.
class SettingsScreen : public ::testing::Test {
protected:
    // Clearing the sink first keeps earlier tests' events out of the counts; each open records the
    // URL and the number of haptics played by then, so a test can tell whether a haptic came
    // first.
    void SetUp() override {
        platform::HapticsSink::shared().clear();
        platform::UrlOpener::setHandlerForTesting([this](const QUrl& url) {
            opened << url;
            hapticsAtOpen << haptics().size();
            return true;
        });
        view = std::make_unique<SettingsView>(state, services.get());
        view->resize(390, 1500);
        view->show();
    }
    // The handler captures this fixture, so it is replaced with an empty one before the fixture
    // goes away.
    void TearDown() override {
        view.reset();
        platform::UrlOpener::setHandlerForTesting({});
    }

    // The clickable row (a link or a button) whose label shows `title`.
    QWidget* row(const QString& title) const {
        // Searches only the list page for an exact label match and climbs to its nearest
        // NavigationLink or button ancestor; the null result for a missing row lets tests assert
        // that a row is gone.
        for (QLabel* label : view->navigationStack()->widget(0)->findChildren<QLabel*>()) {
            if (label->text() != title) continue;
            for (QWidget* w = label; w; w = w->parentWidget())
                if (qobject_cast<quaystone::NavigationLink*>(w) || qobject_cast<QAbstractButton*>(w)) return w;
        }
        return nullptr;
    }

    void tap(const QString& title) {
        QWidget* target = row(title);
        ASSERT_NE(target, nullptr) << title.toStdString();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

    StateManager state;
    testsupport::TestServices services;
    std::unique_ptr<SettingsView> view;
    // Grows in step with hapticsAtOpen: entry i is the i-th URL opened and the other list's entry
    // i the haptic count at that moment.
    QList<QUrl> opened;
    QList<qsizetype> hapticsAtOpen;
};

// Each row pushes exactly one page whose window title also becomes the bar title and swaps the
// close button for back; "Detect Per Word" leads to "Detect Live Text". None of this opens a URL
// or plays a haptic.
TEST_F(SettingsScreen, EachLinkRowPushesItsPageAndBackReturnsToTheList) {
    const struct {
        const char* row;
        const char* page;
    } cases[] = {
        {"Detect Language", "Detect Language"}, {"Detect Per Word", "Detect Live Text"},
        {"Redact", "Redact Settings"},          {"Highlight", "Highlight Settings"},
        {"Strike", "Strike Settings"},          {"Underline", "Underline Settings"},
        {"Blur", "Blur Settings"},              {"More Apps", "More Apps"},
    };
    for (const auto& c : cases) {
        tap(c.row);
        quaystone::NavigationStack* stack = view->navigationStack();
        ASSERT_EQ(stack->count(), 2) << c.row;
        EXPECT_EQ(stack->currentWidget()->windowTitle(), c.page);
        EXPECT_EQ(view->titleLabel()->text(), c.page);
        EXPECT_FALSE(view->closeButton()->isVisible());
        ASSERT_TRUE(view->backButton()->isVisible());

        QTest::mouseClick(view->backButton(), Qt::LeftButton);
        EXPECT_EQ(stack->count(), 1) << c.row;
        EXPECT_EQ(view->titleLabel()->text(), "Settings");
        EXPECT_TRUE(view->closeButton()->isVisible());
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(haptics().isEmpty());
}

// The pushed language page's edit button becomes the view's trailing bar item, outside the page,
// and still works there; back clears the item, and the popped page is deleted later, so deferred
// deletes are flushed before checking the QPointer.
TEST_F(SettingsScreen, TheLanguagePagesEditButtonSitsInTheBarWhileThePageIsOnTop) {
    for (int round = 0; round < 2; ++round) {  // the second page gets its own button
        tap("Detect Language");
        auto* page = qobject_cast<DetectLanguageView*>(view->navigationStack()->currentWidget());
        ASSERT_NE(page, nullptr);
        QWidget* item = view->trailingItem();
        ASSERT_EQ(item, page->editButton());
        EXPECT_TRUE(item->isVisible());
        EXPECT_FALSE(page->isAncestorOf(item)) << "shown in the header";
        QTest::mouseClick(page->editButton(), Qt::LeftButton);
        EXPECT_TRUE(page->isEditing());

        QPointer<DetectLanguageView> gone = page;
        QTest::mouseClick(view->backButton(), Qt::LeftButton);
        EXPECT_EQ(view->trailingItem(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull());
    }
    tap("Redact");
    EXPECT_EQ(view->trailingItem(), nullptr) << "a page without a bar control";
}

// configureAppInfo fills the app configuration with the terms and privacy addresses; each row must
// open exactly one URL without navigating.
TEST_F(SettingsScreen, LegalAndMakerRowsOpenTheirAddressesWithoutHaptics) {
    configureAppInfo();
    const auto& app = quaystone::Config::app();
    ASSERT_TRUE(app.termsUrl && app.privacyPolicyUrl);
    const struct {
        const char* row;
        QUrl url;
    } cases[] = {
        {"Terms of Use", *app.termsUrl},
        {"Privacy Policy", *app.privacyPolicyUrl},
        {"About", QUrl(AppLinks::website)},
        {"Page", QUrl(AppLinks::socialPage)},
    };
    for (const auto& c : cases) {
        opened.clear();
        tap(c.row);
        ASSERT_EQ(opened.size(), 1) << c.row;
        EXPECT_EQ(opened[0], c.url) << c.row;
    }
    EXPECT_EQ(app.termsUrl->toString(), AppLinks::website + "/lumaveil/terms");
    EXPECT_EQ(app.privacyPolicyUrl->toString(), AppLinks::website + "/lumaveil/privacy");
    EXPECT_TRUE(haptics().isEmpty());
    EXPECT_EQ(view->navigationStack()->count(), 1);
}

TEST_F(SettingsScreen, ShareAppOffersTheProductPage) {
    // The view is made the active window before the tap; the share dialog is then found among the
    // view's children by its title and must show the website address.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    tap("Share App");
    QDialog* sheet = nullptr;
    for (QDialog* dialog : view->findChildren<QDialog*>())
        if (dialog->windowTitle() == AppActionManager::shareTitle) sheet = dialog;
    ASSERT_NE(sheet, nullptr);
    bool showsAddress = false;
    for (QLabel* label : sheet->findChildren<QLabel*>())
        showsAddress |= label->text() == QUrl(AppLinks::website).toString();
    EXPECT_TRUE(showsAddress);
    sheet->reject();
    EXPECT_TRUE(haptics().isEmpty());
}

TEST_F(SettingsScreen, StrategyRowFollowsTheSharedStrategyBothWays) {
    // Renders a 30-pixel orange reference tile for an icon to compare pixel for pixel with the
    // strategy label's tile; the word and line tiles must differ for the comparison to mean
    // anything.
    auto tileOf = [](const QString& icon) {
        quaystone::IconTile reference(quaystone::Color::systemOrange(), quaystone::Image::systemName(icon), 30);
        return reference.grab().toImage();
    };
    const QImage word = tileOf("ic-word");
    const QImage line = tileOf("ic-line");
    ASSERT_NE(word, line);

    auto expectRow = [&](const char* title, const QImage& tile) {
        quaystone::BorderedLabel* label = view->strategyLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->titleLabel()->text(), title);
        EXPECT_EQ(label->tile()->grab().toImage(), tile) << title;
        EXPECT_NE(row(title), nullptr) << "the row itself shows " << title;
    };
    expectRow("Detect Per Word", word);
    // Changing the strategy on the state updates the row's title and tile, and the old title no
    // longer finds a row.
    state.setDetectStrategy(DetectStrategy::perLine);
    expectRow("Detect Per Line", line);
    EXPECT_EQ(row("Detect Per Word"), nullptr);
    state.setDetectStrategy(DetectStrategy::perWord);
    expectRow("Detect Per Word", word);

    tap("Detect Per Word");
    EXPECT_EQ(view->navigationStack()->currentWidget()->windowTitle(), "Detect Live Text");
}

TEST_F(SettingsScreen, ContactUsPlaysASoftHapticThenAsksForTheMailEveryTime) {
    QList<qsizetype> hapticsAtChange;
    // The view is the context object, so the connection ends with it; each change records the
    // haptic count at that moment.
    QObject::connect(&state, &StateManager::showMailViewChanged, view.get(),
                     [&] { hapticsAtChange << haptics().size(); });
    QTest::mouseClick(view->contactButton(), Qt::LeftButton);
    EXPECT_TRUE(state.showMailView());
    QTest::mouseClick(view->contactButton(), Qt::LeftButton);  // already true: played and written again
    EXPECT_TRUE(state.showMailView());
    // {1, 2} shows each click played its haptic before the change was signalled, and that the
    // signal fires again although the value was already true.
    EXPECT_EQ(hapticsAtChange, (QList<qsizetype>{1, 2}));
    ASSERT_EQ(haptics().size(), 2);
    for (const auto& event : haptics()) {
        EXPECT_EQ(event.kind, platform::HapticEvent::Kind::Impact);
        EXPECT_EQ(event.impact, platform::ImpactStyle::Soft);
        EXPECT_EQ(event.source, "app");
    }
    EXPECT_TRUE(opened.isEmpty());
}

// Two clicks open the same review URL twice, each after its own haptic, and the mail request stays
// off.
TEST_F(SettingsScreen, RateAppPlaysASoftHapticThenOpensTheReviewPage) {
    configureAppInfo();  // as the root view does when it comes on screen
    QTest::mouseClick(view->rateButton(), Qt::LeftButton);
    QTest::mouseClick(view->rateButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], quaystone::Config::writeReviewUrl());
    EXPECT_TRUE(opened[0].path().endsWith("/app/" + AppActionManager::appStoreId()))
        << opened[0].toString().toStdString();
    EXPECT_EQ(opened[1], opened[0]);
    EXPECT_EQ(hapticsAtOpen, (QList<qsizetype>{1, 2}));
    EXPECT_EQ(haptics().last().impact, platform::ImpactStyle::Soft);
    EXPECT_FALSE(state.showMailView());
}

TEST_F(SettingsScreen, CloseAsksToBeDismissedWithoutAHaptic) {
    QSignalSpy dismissed(view.get(), &SettingsView::dismissed);
    EXPECT_EQ(view->closeButton()->symbol(), "ic-cross");
    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_TRUE(haptics().isEmpty());
}

// Collects every label text on the list page, so headers and the greeting are matched as whole
// texts anywhere on it.
TEST_F(SettingsScreen, ListShowsItsSectionsAndTheMakersGreeting) {
    QStringList texts;
    for (QLabel* label : view->navigationStack()->widget(0)->findChildren<QLabel*>()) texts << label->text();
    for (const char* header : {"Detection", "Markup", "Legal", "Others"}) EXPECT_TRUE(texts.contains(header)) << header;
    EXPECT_TRUE(texts.contains("👋 Hi there. It's just us building this app 😊\nIf you found Lumaveil helpful, please "
                               "help us with a good rating. If you get any issues, please let us know, and we will "
                               "support you within a day. Thank you!"));
    for (const char* asset : {"ic-cross", "ic-language", "ic-word", "ic-line", "avatar-maker-1", "avatar-maker-2"})
        EXPECT_TRUE(quaystone::Symbols::hasOwnDrawing(asset)) << asset;
    EXPECT_EQ(view->contactButton()->text(), "Contact Us");
    EXPECT_EQ(view->rateButton()->text(), "Rate App");
}

TEST_F(SettingsScreen, RowTitlesAreLightOnTheDarkRowsInEitherAppearance) {
    // Titles must stay light (lightness above 0.8) under both forced appearances; the override is
    // cleared at the end so later tests use the default.
    for (auto scheme : {quaystone::ColorScheme::light, quaystone::ColorScheme::dark}) {
        quaystone::Appearance::setOverride(scheme);
        for (const char* title : {"Detect Language", "Detect Per Word", "Redact", "Blur", "Terms of Use",
                                  "Privacy Policy", "About", "Page", "Share App"}) {
            QLabel* label = nullptr;
            for (QLabel* l : view->findChildren<QLabel*>())
                if (l->text() == title) label = l;
            ASSERT_NE(label, nullptr) << title;
            EXPECT_GT(label->palette().color(label->foregroundRole()).lightnessF(), 0.8) << title;
        }
    }
    quaystone::Appearance::setOverride(std::nullopt);
}

struct FooterCase {
    const char* name;
    QVariantMap dictionary;
    const char* footer;
};

class SettingsFooter : public ::testing::TestWithParam<FooterCase> {};

TEST_P(SettingsFooter, ShowsVersionAndBuildOrTheWarningSign) {
    // The bundle values are replaced before the view is constructed, and its footer must reflect
    // them.
    BundleInfo::Replacement replaced(GetParam().dictionary);
    StateManager state;
    testsupport::TestServices services;
    SettingsView view(state, services.get());
    EXPECT_EQ(view.versionFooter()->text(), QString::fromUtf8(GetParam().footer));
}

// A missing key or a non-text build number shows the warning sign in its place, and "%2" in a
// value appears as typed.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFooter,
    ::testing::Values(
        FooterCase{"Both", {{"CFBundleShortVersionString", "1.2.3"}, {"CFBundleVersion", "45"}}, "Version: 1.2.3 (45)"},
        FooterCase{"Neither", {}, "Version: \u26A0\uFE0F (\u26A0\uFE0F)"},
        FooterCase{"BuildNotText", {{"CFBundleShortVersionString", "2.0"}, {"CFBundleVersion", 7}},
                   "Version: 2.0 (\u26A0\uFE0F)"},
        FooterCase{"PercentInValue", {{"CFBundleShortVersionString", "%2"}, {"CFBundleVersion", "9"}},
                   "Version: %2 (9)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
