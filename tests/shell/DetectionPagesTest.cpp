/*
 * Tests the settings pages for text detection. The language page lists the state's detect
 * languages in priority order. It lets them be reordered by drag or Alt+arrow in edit mode and
 * stores the order as comma-joined display names under "savedDetecLanguages". A later load
 * restores that order into a new StateManager. A callable returning a future of installed
 * Tesseract model names decides which rows get a "(not installed)" mark and an apt install
 * tooltip; the answer may come later. The strategies page shows one check row per strategy, and
 * each activation sets the state and posts toggleDetectingType. A factory builds every settings
 * page with its navigation title.
 */
#include "editor/StateManager.h"
#include "tools/ToolCommands.h"
#include "platform/HapticsSink.h"
#include "platform/NotificationCenter.h"
#include "shell/StoredPreferences.h"
#include "shell/settings/DetectLanguageView.h"
#include "shell/settings/DetectStrategiesView.h"
#include "shell/settings/SettingsCheckRow.h"
#include "shell/settings/SettingsPages.h"
#include "support/FakeTextRecognizer.h"
#include "support/TestPaths.h"

#include <QLabel>
#include <QListWidget>
#include <QPromise>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace lumaveil;

// Collects the Tesseract model name of every language, so a view given this list marks nothing as
// not installed.
QStringList allModels() {
    QStringList models;
    for (DetectLanguage language : allCases<DetectLanguage>()) models << tesseractLanguage(language);
    return models;
}

// Wraps a fixed list in the InstalledModels callable. The list is captured by value, so the
// callable stays valid after the caller's list is gone, and each call returns an already finished
// future.
DetectLanguageView::InstalledModels installed(const QStringList& models) {
    return [models] { return QtFuture::makeReadyFuture<QStringList>(QStringList(models)); };
}

class DetectLanguageTest : public testsupport::TestPaths {
protected:
    // Replaces any earlier view with one bound to the fixture's state and defaults. It is shown so
    // that visibility, focus and key events behave as on screen.
    DetectLanguageView& open(DetectLanguageView::InstalledModels models = installed(allModels())) {
        view = std::make_unique<DetectLanguageView>(state, *defaults, models);
        view->resize(400, 900);
        view->show();
        return *view;
    }

    // Reads the displayed row texts, including any "(not installed)" suffix, in list order.
    QStringList rowTexts() const {
        QStringList texts;
        for (int row = 0; row < view->list()->count(); ++row) texts << view->list()->item(row)->text();
        return texts;
    }

    // Returns -1 when no row has this exact text, for example when the text lacks the
    // not-installed suffix.
    int rowOf(const QString& text) const { return rowTexts().indexOf(text); }

    // Reads the key through a separate UserDefaults on the fixture's file; an empty optional means
    // the view never wrote it.
    std::optional<QString> stored() const {
        return platform::UserDefaults(defaults->filePath()).optString("savedDetecLanguages");
    }

    StateManager state;
    std::unique_ptr<DetectLanguageView> view;
};

// Display names of the default detect languages in default order, 16 in all, which is also the
// stored format when joined by commas.
const QStringList defaultOrder{"English - United States",
                               "French - France",
                               "Italian - Italy",
                               "German - Germany",
                               "Spanish - Spain",
                               "Portuguese - Brazil",
                               "Simplified Chinese - China",
                               "Traditional Chinese - Taiwan",
                               "Cantonese (Simplified)",
                               "Cantonese (Traditional)",
                               "Korean - Korea",
                               "Japanese - Japan",
                               "Russian - Russia",
                               "Ukrainian - Ukraine",
                               "Thai - Thailand",
                               "Vietnamese - Vietnam"};

// Builds the stored string expected after Japanese moves from index 11 to the front, with the
// others keeping their relative order.
QString japaneseFirst() {
    QStringList order = defaultOrder;
    order.move(order.indexOf("Japanese - Japan"), 0);
    return order.join(',');
}

TEST_F(DetectLanguageTest, NoticeThenOneRowPerLanguageAndNothingStored) {
    open();
    EXPECT_EQ(view->windowTitle(), "Detect Language");
    EXPECT_EQ(
        view->notice()->text(),
        "⚠️ An array of languages to detect, in priority order. If you make any change, you have to "
        "reselect the image to apply it.");
    EXPECT_EQ(rowTexts(), defaultOrder);
    // The view is destroyed before reading, so neither showing the view nor closing it writes the
    // key.
    view.reset();
    EXPECT_FALSE(stored().has_value());
}

TEST_F(DetectLanguageTest, MovingJapaneseToTheTopStoresTheNewOrderThatALaunchRestores) {
    open();
    // Moving one row to destination 0 stores the new order at once and puts jaJP first in the
    // state.
    view->moveLanguages({rowOf("Japanese - Japan")}, 0);
    EXPECT_EQ(stored(), japaneseFirst());
    EXPECT_EQ(state.detectLanguages().front(), DetectLanguage::jaJP);
    EXPECT_EQ(rowTexts().join(','), japaneseFirst());

    // A fresh state loaded from the same file and a new view on it show the moved order, so the
    // stored string survives a relaunch.
    StateManager relaunched;
    StoredPreferences::loadInto(relaunched, platform::UserDefaults(defaults->filePath()));
    DetectLanguageView again(relaunched, *defaults, installed(allModels()));
    QStringList shown;
    for (int row = 0; row < again.list()->count(); ++row) shown << again.list()->item(row)->text();
    EXPECT_EQ(shown.join(','), japaneseFirst());
}

TEST_F(DetectLanguageTest, AltArrowsMoveTheCurrentRowOnlyInEditMode) {
    open();
    QListWidget* list = view->list();
    list->setFocus();
    list->setCurrentRow(1);                              // French
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);  // outside edit mode the arrow only moves the cursor
    EXPECT_FALSE(stored().has_value());
    EXPECT_EQ(rowTexts(), defaultOrder);

    view->setEditing(true);
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    // In edit mode Alt+Up swaps French with English, and the current row follows the moved item to
    // 0.
    EXPECT_EQ(rowTexts().mid(0, 2), QStringList({"French - France", "English - United States"}));
    EXPECT_EQ(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);  // already first: nothing moves, nothing more stored
    // French is now at 0. Two Alt+Down presses carry it to 1 and then 2, so Italian ends up
    // second.
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(rowTexts().mid(0, 3),
              QStringList({"English - United States", "Italian - Italy", "French - France"}));
    // The stored string matches the displayed order after the moves.
    EXPECT_EQ(stored()->split(',').mid(0, 3), rowTexts().mid(0, 3));
}

TEST_F(DetectLanguageTest, EditModeOnAndOffWritesNothing) {
    open();
    QPushButton* edit = view->editButton();
    // The button text and the list's drag mode follow the edit state: "Edit" with no dragging,
    // "Done" with internal moves.
    EXPECT_EQ(edit->text(), "Edit");
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(view->isEditing());
    EXPECT_EQ(edit->text(), "Done");
    EXPECT_EQ(view->list()->dragDropMode(), QAbstractItemView::InternalMove);
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(view->list()->dragDropMode(), QAbstractItemView::NoDragDrop);
    view.reset();
    // Toggling edit mode alone changes no order, so nothing is written.
    EXPECT_FALSE(stored().has_value());
}

TEST_F(DetectLanguageTest, EmptyListShowsTheNoticeAloneAndStoresNothing) {
    // The state is emptied before the view opens, so the view starts with no rows.
    state.setDetectLanguages({});
    open();
    EXPECT_TRUE(view->notice()->isVisible());
    EXPECT_FALSE(view->list()->isVisible());
    EXPECT_FALSE(view->editButton()->isEnabled());
    // A move that names a row the empty list does not have leaves storage untouched.
    view->moveLanguages({0}, 1);
    EXPECT_FALSE(stored().has_value());
}

TEST_F(DetectLanguageTest, RepeatedLanguagesAreToldApartByPosition) {
    // Two identical Korean entries must stay separate rows, not be merged by value.
    state.setDetectLanguages({DetectLanguage::koKR, DetectLanguage::koKR, DetectLanguage::enUS});
    open();
    ASSERT_EQ(view->list()->count(), 3);
    // Destination 3 is one past the last row, so the second Korean moves behind English: Korean,
    // English, Korean.
    view->moveLanguages({1}, 3);
    EXPECT_EQ(stored(), "Korean - Korea,English - United States,Korean - Korea");
    EXPECT_EQ(rowTexts(), QStringList({"Korean - Korea", "English - United States", "Korean - Korea"}));
}

TEST_F(DetectLanguageTest, LanguagesWithoutAnInstalledModelSayHowToInstallIt) {
    // With only eng and jpn installed, the other 14 of the 16 languages get the suffix.
    open(installed({"eng", "jpn"}));
    QListWidget* list = view->list();
    EXPECT_EQ(list->item(rowOf("English - United States"))->toolTip(), "");
    EXPECT_EQ(list->item(rowOf("Japanese - Japan"))->toolTip(), "");
    const int chinese = rowOf("Simplified Chinese - China (not installed)");
    ASSERT_GE(chinese, 0);
    // Both Chinese scripts and Cantonese rely on the chi-sim and chi-tra packages, so the tooltip
    // names the package of the matching script.
    EXPECT_TRUE(list->item(chinese)->toolTip().contains("sudo apt install tesseract-ocr-chi-sim"));
    const int cantonese = rowOf("Cantonese (Traditional) (not installed)");
    ASSERT_GE(cantonese, 0);
    EXPECT_TRUE(list->item(cantonese)->toolTip().contains("sudo apt install tesseract-ocr-chi-tra"));
    EXPECT_EQ(rowTexts().filter("(not installed)").size(), 14);

    // The marks are display only: the stored order holds the plain names.
    view->moveLanguages({chinese}, 0);
    // The moved row displays a suffix, but its stored name is the plain name.
    EXPECT_TRUE(stored()->startsWith("Simplified Chinese - China,English - United States,"));
}

TEST_F(DetectLanguageTest, MarksAppearWhenTheRecogniserAnswersLater) {
    // An unfinished promise stands for a recogniser that has not answered yet.
    auto promise = std::make_shared<QPromise<QStringList>>();
    promise->start();
    open([promise] { return promise->future(); });
    // Until the future finishes, no row is marked as not installed.
    EXPECT_TRUE(rowTexts().filter("(not installed)").isEmpty());  // unknown yet: nothing claimed
    promise->addResult(QStringList{"eng"});
    promise->finish();
    // qWaitFor runs the event loop until the late answer is applied. Only eng is installed, so 15
    // rows get marked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowTexts().filter("(not installed)").size() == 15; }));
}

// The settings screen's language page asks the recogniser it was given, on a worker.
TEST_F(DetectLanguageTest, TheSettingsPageAsksTheRecogniserItIsGiven) {
    testsupport::FakeTextRecognizer recognizer;
    recognizer.setInstalledModels({"eng", "jpn"});
    platform::NotificationCenter center;
    // Passing the recogniser makes the factory wire the language page to it, instead of to a fixed
    // list.
    std::unique_ptr<QWidget> page(makeSettingsPage(SettingsPage::detectLanguage, state, *defaults, center, &recognizer));
    // qobject_cast returns null if the factory built some other widget, which the next assertion
    // catches.
    auto* languages = qobject_cast<DetectLanguageView*>(page.get());
    ASSERT_NE(languages, nullptr);
    const auto marked = [languages] {
        QStringList texts;
        for (int row = 0; row < languages->list()->count(); ++row) texts << languages->list()->item(row)->text();
        return texts.filter("(not installed)");
    };
    // The recogniser answers on a worker, so the marks are awaited rather than read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return marked().size() == 14; }));
    EXPECT_TRUE(marked().filter("English").isEmpty());
    EXPECT_TRUE(marked().filter("Japanese").isEmpty());
    EXPECT_FALSE(marked().filter("Korean").isEmpty());
}

TEST(DetectLanguageInstall, PackageNamesUseDashes) {
    // Each language maps to its tesseract-ocr package, and underscores in model names appear as
    // dashes.
    EXPECT_EQ(DetectLanguageView::installCommand(DetectLanguage::zhHans),
              "sudo apt install tesseract-ocr-chi-sim");
    EXPECT_EQ(DetectLanguageView::installCommand(DetectLanguage::yueHant),
              "sudo apt install tesseract-ocr-chi-tra");
    EXPECT_EQ(DetectLanguageView::installCommand(DetectLanguage::viVT), "sudo apt install tesseract-ocr-vie");
}

// ---- strategies ----

class DetectStrategiesTest : public testsupport::TestPaths {
protected:
    // The observer is added and the haptics sink is cleared before the view exists, so the counts
    // cover only this test.
    void SetUp() override {
        TestPaths::SetUp();
        center.addObserver(&observer, ToolNotification::toggleDetectingType,
                           [this](const platform::Notification&) { ++posts; });
        platform::HapticsSink::shared().clear();
        view = std::make_unique<DetectStrategiesView>(state, center);
        view->resize(400, 300);
        view->show();
    }
    // The view is destroyed before the base class tears down the paths it was created under.
    void TearDown() override {
        view.reset();
        TestPaths::TearDown();
    }

    // Reads the check mark of each row, in row order.
    std::vector<bool> marks() const {
        std::vector<bool> marked;
        for (SettingsCheckRow* row : view->rows()) marked.push_back(row->isMarked());
        return marked;
    }

    StateManager state;
    platform::NotificationCenter center;
    QObject observer;
    int posts = 0;
    std::unique_ptr<DetectStrategiesView> view;
};

TEST_F(DetectStrategiesTest, RowsInOrderWithTheCheckMarkOnTheCurrentStrategy) {
    EXPECT_EQ(view->windowTitle(), "Detect Live Text");
    ASSERT_EQ(view->rows().size(), 2u);
    EXPECT_EQ(view->rows()[0]->text(), "Detect Per Word");
    EXPECT_EQ(view->rows()[1]->text(), "Detect Per Line");
    // The default strategy is perWord, so only the first row is marked.
    EXPECT_EQ(marks(), std::vector<bool>({true, false}));
    // A change made to the state from elsewhere moves the mark without any click on the view.
    state.setDetectStrategy(DetectStrategy::perLine);  // e.g. from the bar's menu
    EXPECT_EQ(marks(), std::vector<bool>({false, true}));
}

TEST_F(DetectStrategiesTest, EveryClickSetsTheStrategyAndPostsAlsoWhenUnchanged) {
    SettingsCheckRow* perLine = view->rows()[1];
    // The click lands 5 pixels from the right edge, so the whole row width takes clicks, not only
    // its label.
    QTest::mouseClick(perLine, Qt::LeftButton, {}, QPoint(perLine->width() - 5, perLine->height() / 2));
    EXPECT_EQ(state.detectStrategy(), DetectStrategy::perLine);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(marks(), std::vector<bool>({false, true}));

    // Clicking the row that is already current still posts, so the count reaches 2 while the mark
    // stays.
    QTest::mouseClick(perLine, Qt::LeftButton);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(marks(), std::vector<bool>({false, true}));

    view->rows()[0]->setFocus();
    // Space on the focused first row activates it as a click does, switching back to perWord.
    QTest::keyClick(view->rows()[0], Qt::Key_Space);
    EXPECT_EQ(state.detectStrategy(), DetectStrategy::perWord);
    EXPECT_EQ(posts, 3);
    // None of the three activations sends a haptic event.
    EXPECT_TRUE(platform::HapticsSink::shared().events().isEmpty());
}

// ---- the factory ----

class SettingsPageFactory : public testsupport::TestPaths {
protected:
    platform::NotificationCenter center;
};

TEST_F(SettingsPageFactory, EachPageCarriesItsNavigationTitle) {
    StateManager state;
    // Each page paired with the window title the factory must set on it.
    const std::pair<SettingsPage, QString> pages[] = {
        {SettingsPage::detectLanguage, "Detect Language"},
        {SettingsPage::detectStrategies, "Detect Live Text"},
        {SettingsPage::redact, "Redact Settings"},
        {SettingsPage::highlight, "Highlight Settings"},
        {SettingsPage::strike, "Strike Settings"},
        {SettingsPage::underline, "Underline Settings"},
        {SettingsPage::blur, "Blur Settings"},
    };
    for (const auto& [page, title] : pages) {
        // No recogniser is passed here, so this covers the factory's default for every page.
        std::unique_ptr<QWidget> widget(makeSettingsPage(page, state, *defaults, center));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->windowTitle(), title);
    }
}

}  // namespace
