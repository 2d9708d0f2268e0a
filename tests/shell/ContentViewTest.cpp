/*
 * Tests ContentView, the root screen. It shows the onboarding until the "onboarded" default is
 * set, and home after that. Each time it appears, it reloads the stored languages and colours. It
 * lays the text-recognition notice over everything when ImageAnalyzer reports no support. Mail and
 * popups are handled only once home is shown. Settings cover home, and deleting the photo returns
 * to the chooser. The fixture replaces URL opening and mail presentation with recorders, and a
 * manual scheduler drives timed messages.
 */
#include "flow/Config.h"
#include "platform/ImageAnalyzer.h"
#include "platform/Scheduler.h"
#include "platform/UrlOpener.h"
#include "shell/CategoryView.h"
#include "shell/ContentView.h"
#include "shell/HomeView.h"
#include "shell/LiveTextNotSupportedPopup.h"
#include "shell/MessagePopup.h"
#include "shell/OnboardingView.h"
#include "shell/settings/SettingsView.h"
#include "support/FakeTextRecognizer.h"
#include "support/TestPaths.h"
#include "support/TestServices.h"
#include "tools/ConfirmationAlert.h"
#include "tools/DeleteButton.h"
#include "tools/IconButton.h"
#include "tools/TopView.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;

class ContentViewTest : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        // Recognition is reported as supported by default, so the notice stays hidden unless a
        // test turns support off.
        platform::ImageAnalyzer::setSupportedForTesting(true);
        platform::UrlOpener::setHandlerForTesting([this](const QUrl& url) {
            opened << url;
            return true;
        });
        // The mail hook counts each presentation and keeps its dismiss callback, so a test can
        // close the mail itself.
        ContentView::presentMail = [this](QWidget*, std::function<void()> onDismiss) {
            ++mails;
            dismissMail = std::move(onDismiss);
        };
    }
    void TearDown() override {
        // The view is destroyed before the hooks it uses are reset and before the test paths are
        // torn down.
        view.reset();
        ContentView::presentMail = nullptr;
        platform::UrlOpener::setHandlerForTesting({});
        platform::ImageAnalyzer::setSupportedForTesting(std::nullopt);
        TestPaths::TearDown();
    }

    // Each call builds a new view on the same state and services, which stands in for a fresh
    // launch.
    ContentView& show() {
        view = std::make_unique<ContentView>(state, recognizer, services.get());
        view->resize(390, 800);
        view->show();
        // Messages count their time from when the window is on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Runs the work scheduled while the window was being shown.
        scheduler.runPending();
        return *view;
    }

    StateManager state;
    testsupport::FakeTextRecognizer recognizer;
    testsupport::TestServices services{*defaults, testsupport::TestServices::Reach::library};
    platform::ManualScheduler& scheduler = services.scheduler;
    std::unique_ptr<ContentView> view;
    QList<QUrl> opened;
    int mails = 0;
    std::function<void()> dismissMail;
};

TEST_F(ContentViewTest, FirstLaunchOnboardsAndFinishingShowsHomeForGood) {
    ContentView& content = show();
    ASSERT_NE(content.onboarding(), nullptr);
    EXPECT_EQ(content.home(), nullptr);
    EXPECT_TRUE(content.onboarding()->isVisible());

    // One more advance from step 7 ends the onboarding, as the assertions that follow expect.
    content.onboarding()->setCurrentStep(7);
    content.onboarding()->advanceOnboarding();
    EXPECT_EQ(defaults->optBool("onboarded"), true);
    ASSERT_NE(content.home(), nullptr);
    EXPECT_TRUE(content.home()->isVisible());
    EXPECT_EQ(content.onboarding(), nullptr);

    // The next launch goes straight home.
    ContentView& again = show();
    EXPECT_EQ(again.onboarding(), nullptr);
    ASSERT_NE(again.home(), nullptr);
}

TEST_F(ContentViewTest, EachAppearanceLoadsTheStoredLanguagesAndColoursAndFillsTheAppRecord) {
    defaults->set("onboarded", true);
    // Entries are separated by commas. The empty entry and " French - France" yield nothing here,
    // leaving Japanese then English in stored order.
    defaults->set("savedDetecLanguages", QStringLiteral("Japanese - Japan,,English - United States, French - France"));
    // Hex colours parse with or without '#' and in either case; the invalid "xyz" falls back to
    // black.
    defaults->set("redactColorHex", QStringLiteral("FF0000"));
    defaults->set("highlightColorHex", QStringLiteral("#00ff00"));
    defaults->set("underlineColorHex", QStringLiteral("xyz"));
    // The app record is cleared first, so the check below shows that appearing fills it.
    quaystone::Config::app() = {};
    ContentView& content = show();
    EXPECT_EQ(state.detectLanguages(), (std::vector<DetectLanguage>{DetectLanguage::jaJP, DetectLanguage::enUS}));
    EXPECT_EQ(state.redactColor(), QColor(255, 0, 0));
    EXPECT_EQ(state.highlightColor(), QColor(0, 255, 0));
    EXPECT_EQ(state.underlineColor(), QColor(0, 0, 0));
    EXPECT_EQ(state.strikeColor(), QColor(0, 0, 0)) << "absent: the default black";
    EXPECT_FALSE(quaystone::Config::app().name.isEmpty());

    // Off screen and back: read again.
    content.hide();
    defaults->set("redactColorHex", QStringLiteral("0000FF"));
    // The languages are cleared in state only, so the next appearance must read them again from
    // the defaults.
    state.setDetectLanguages({});
    content.show();
    EXPECT_EQ(state.redactColor(), QColor(0, 0, 255));
    EXPECT_EQ(state.detectLanguages().size(), 2u);
}

TEST_F(ContentViewTest, WithoutRecognitionDataTheNoticeLiesAboveTheOnboardingAndOkOpensTheDataFolder) {
    platform::ImageAnalyzer::setSupportedForTesting(false);
    ContentView& content = show();
    LiveTextNotSupportedPopup* notice = content.liveTextNotice();
    // showModal reports whether the notice is currently presented.
    ASSERT_TRUE(notice->showModal());
    EXPECT_TRUE(notice->isVisible());
    // The notice fills the whole content rect.
    EXPECT_EQ(notice->geometry(), content.rect());
    ASSERT_NE(content.onboarding(), nullptr);
    // Hit tests at a corner and at the centre both land on the notice, not on the onboarding under
    // it.
    for (const QPoint at : {QPoint(5, 5), content.rect().center()}) {
        QWidget* hit = content.childAt(at);
        EXPECT_TRUE(hit == notice || notice->isAncestorOf(hit)) << "the notice covers the onboarding";
    }

    // The folder is the recogniser's.
    recognizer.setModelsFolder(root.path());
    // The OK action opens the recogniser's models folder as a file URL and dismisses the notice.
    content.openSystemSettings();
    EXPECT_FALSE(notice->showModal());
    EXPECT_FALSE(notice->isVisible());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), QUrl::fromLocalFile(root.path()));

    // Still unsupported at the next appearance: back again.
    content.hide();
    content.show();
    // The notice is shown again because support is still off when the view reappears.
    EXPECT_TRUE(notice->showModal());
}

TEST_F(ContentViewTest, MailAndPopupBelongToTheHomeScreen) {
    ContentView& content = show();
    // During the onboarding a mail request presents nothing, and there is no message popup yet.
    state.setShowMailView(true);
    EXPECT_EQ(mails, 0) << "nothing during the onboarding";
    EXPECT_EQ(content.messagePopup(), nullptr);
    state.setShowMailView(false);

    // Finishing the onboarding directly brings home, and with it the popup.
    content.finishOnboarding();
    ASSERT_NE(content.messagePopup(), nullptr);
    state.setShowMailView(true);
    EXPECT_EQ(mails, 1);
    // A second request while a mail is open presents no other mail.
    state.setShowMailView(true);
    EXPECT_EQ(mails, 1) << "one mail at a time";
    ASSERT_TRUE(dismissMail);
    // Closing the mail resets the mail flag in the state.
    dismissMail();
    EXPECT_FALSE(state.showMailView());

    state.setPopupMessage(PopupMessage::success(QStringLiteral("Text copied to clipboard!")));
    state.setShowMessagePopup(true);
    EXPECT_TRUE(content.messagePopup()->isVisible());
    // Two seconds of scheduler time are enough for the success toast to hide itself.
    scheduler.advance(2.0);
    EXPECT_FALSE(state.showMessagePopup());
}

TEST_F(ContentViewTest, SettingsCoverTheWindowAndCloseBackToHome) {
    defaults->set("onboarded", true);
    ContentView& content = show();
    QTest::mouseClick(content.home()->topView()->settingsButton(), Qt::LeftButton);
    ASSERT_NE(content.settings(), nullptr);
    EXPECT_TRUE(content.settings()->isVisible());
    EXPECT_FALSE(content.home()->isVisible());
    EXPECT_EQ(content.settings()->size(), content.size());

    // Emitting dismissed stands in for the close button; the settings screen must then be gone and
    // home visible.
    emit content.settings()->dismissed();
    QCoreApplication::processEvents();
    EXPECT_EQ(content.settings(), nullptr);
    EXPECT_TRUE(content.home()->isVisible());
}

// The copy toast floats below the bars at the top, over no button, in every tool.
TEST_F(ContentViewTest, TheToastCoversNoButtonOfTheBarsAtTheTop) {
    defaults->set("onboarded", true);
    ContentView& content = show();
    // A wide photo, so the tool bars have an image to work on.
    QImage photo(1100, 500, QImage::Format_RGB32);
    photo.fill(Qt::white);
    state.document().open(photo);
    for (CategoryOption tool : {CategoryOption::scan, CategoryOption::annotate, CategoryOption::filter}) {
        state.setCategoryOption(tool);
        QCoreApplication::processEvents();
        state.setPopupMessage(PopupMessage::success(QStringLiteral("Text copied to clipboard!")));
        state.setShowMessagePopup(true);
        HomeView* home = content.home();
        MessagePopup* toast = content.messagePopup();
        ASSERT_TRUE(toast->isVisible());
        const QRect placed = toast->geometry();
        for (QAbstractButton* button : home->findChildren<QAbstractButton*>()) {
            // Hidden buttons and buttons in other top-level windows are skipped.
            if (!button->isVisible() || button->window() != home->window()) continue;
            const QRect at(button->mapTo(home, QPoint(0, 0)), button->size());
            EXPECT_FALSE(placed.intersects(at)) << int(tool) << " " << button->objectName().toStdString();
        }
        // The toast's top may not rise above the editor area.
        EXPECT_GE(placed.top(), home->editorArea().top());
        state.setShowMessagePopup(false);
    }
}

TEST_F(ContentViewTest, DeletingThePhotoReturnsToTheChooser) {
    defaults->set("onboarded", true);
    ContentView& content = show();
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::white);
    state.document().open(photo);
    // With a photo open, no chooser card is shown.
    ASSERT_EQ(content.home()->card(), nullptr);
    QTest::mouseClick(content.home()->topView()->deleteButton(), Qt::LeftButton);
    ConfirmationAlert* alert = content.home()->topView()->deleteAlert();
    ASSERT_NE(alert, nullptr);
    // Confirming the alert clears the selected image and brings the chooser card back.
    alert->confirmButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(state.selectedImage().isNull());
    ASSERT_NE(content.home()->card(), nullptr);
    EXPECT_TRUE(content.home()->card()->isVisible());
}

}  // namespace
