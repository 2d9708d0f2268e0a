/*
 * Tests AppTranslator, which supplies replacement wording to QCoreApplication::translate.
 * Installing it changes the texts widgets show once the language change is processed, and deleting
 * it brings the source keys back. Installing is idempotent, and installed() returns the current
 * instance. The JSON loader maps keys either for every context (top-level strings) or for one
 * named context (nested objects).
 */
#include "shell/AppTranslator.h"
#include "shell/FilledTextButton.h"
#include "shell/LiveTextNotSupportedPopup.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;

// The context under which the notice's keys are looked up.
const char* const noticeContext = "lumaveil::LiveTextNotSupportedPopup";

QString translated(const char* context, const char* key) {
    return QCoreApplication::translate(context, key);
}

class AppTranslatorTest : public ::testing::Test {
protected:
    // Deletes any translator a test left installed, so the next test starts with the source texts.
    void TearDown() override { delete AppTranslator::installed(); }
};

TEST_F(AppTranslatorTest, TheNoticeReadsTheLinuxWordingWhileTheSourceKeepsItsKeys) {
    QWidget window;
    window.resize(390, 844);
    LiveTextNotSupportedPopup notice(&window);
    // Before installing, the title key translates to itself.
    ASSERT_EQ(translated(noticeContext, LiveTextNotSupportedPopup::titleKey()), "Live Text Permission");

    installAppTranslator();
    QCoreApplication::processEvents();  // the language change reaches the widgets
    EXPECT_EQ(notice.titleLabel()->text(), "Text Recognition Data");
    EXPECT_EQ(notice.okButton()->text(), "Open Data Folder");
    // The instructions are three lines joined by '\n'; the second one carries the install command.
    const QStringList lines = notice.instructionsLabel()->text().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QString::fromUtf8("1️⃣ Open a terminal."));
    EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("2️⃣ ")));
    EXPECT_TRUE(lines[1].contains("sudo apt install tesseract-ocr-eng"));
    EXPECT_TRUE(lines[2].startsWith(QString::fromUtf8("3️⃣ ")));

    // The keys themselves are unchanged; only the lookup gives the new wording.
    EXPECT_EQ(QString::fromUtf8(LiveTextNotSupportedPopup::titleKey()), "Live Text Permission");
    EXPECT_EQ(translated(noticeContext, LiveTextNotSupportedPopup::titleKey()), "Text Recognition Data");
    // The instructions translate the same way in any context, so that entry is context-free.
    EXPECT_EQ(translated("AnyOtherContext", LiveTextNotSupportedPopup::instructionsKey()),
              notice.instructionsLabel()->text());
    // The OK button's new text belongs to the notice alone.
    EXPECT_EQ(translated("lumaveil::OtherDialog", "OK"), "OK");

    // Deleting the translator uninstalls it; the events are processed again so the widgets go back
    // to the keys.
    delete AppTranslator::installed();
    QCoreApplication::processEvents();
    EXPECT_EQ(translated(noticeContext, LiveTextNotSupportedPopup::titleKey()), "Live Text Permission");
    EXPECT_EQ(notice.titleLabel()->text(), "Live Text Permission");
    EXPECT_EQ(notice.okButton()->text(), "OK");
}

TEST_F(AppTranslatorTest, InstallingTwiceInstallsOne) {
    installAppTranslator();
    AppTranslator* first = AppTranslator::installed();
    ASSERT_NE(first, nullptr);
    installAppTranslator();
    EXPECT_EQ(AppTranslator::installed(), first);
    // Had a second one been installed, the text would still be translated after removing the first.
    delete first;
    EXPECT_EQ(translated(noticeContext, LiveTextNotSupportedPopup::titleKey()), "Live Text Permission");
    installAppTranslator();
    EXPECT_NE(AppTranslator::installed(), nullptr);
}

// One row of the JSON table: the input, whether loading should succeed, and a lookup with its
// result.
struct JsonCase {
    const char* name;
    const char* json;
    bool loads;
    const char* context;
    const char* source;
    // An empty expected string means translate returns an empty string, i.e. no translation.
    const char* expected;  // what translate gives; empty for none
};

class AppTranslatorJson : public ::testing::TestWithParam<JsonCase> {};

TEST_P(AppTranslatorJson, LoadsTextsForAnyOrOneContext) {
    const JsonCase c = GetParam();
    AppTranslator translator;
    // A fresh translator already holds the app's file, so it is not empty before anything is
    // loaded.
    EXPECT_FALSE(translator.isEmpty());  // the app's own file came with it
    EXPECT_EQ(translator.loadJsonData(c.json), c.loads);
    EXPECT_EQ(translator.translate(c.context, c.source), QString::fromUtf8(c.expected));
    // A failed load leaves the translator empty, dropping even the texts it started with.
    if (!c.loads) {
        EXPECT_TRUE(translator.isEmpty());
    }
}

// Top-level strings apply to any context. A nested object applies only to its named context and
// wins there: "A" gives "Jawohl", while "B" falls back to "Ja". A null context finds no nested
// entry and here no top-level one. Empty strings and numbers count as no translation. Malformed
// JSON or a top-level array fails to load.
INSTANTIATE_TEST_SUITE_P(
    Table, AppTranslatorJson,
    ::testing::Values(
        JsonCase{"AnyContext", R"({"Yes": "Ja"})", true, "lumaveil::Whatever", "Yes", "Ja"},
        JsonCase{"OwnContext", R"({"A": {"Yes": "Jawohl"}, "Yes": "Ja"})", true, "A", "Yes", "Jawohl"},
        JsonCase{"OtherContextFallsBack", R"({"A": {"Yes": "Jawohl"}, "Yes": "Ja"})", true, "B", "Yes", "Ja"},
        JsonCase{"NoContextGiven", R"({"A": {"Yes": "Jawohl"}})", true, nullptr, "Yes", ""},
        JsonCase{"EmptyMeansNone", R"({"Yes": ""})", true, "A", "Yes", ""},
        JsonCase{"NumbersAreNoTexts", R"({"Yes": 1})", true, "A", "Yes", ""},
        JsonCase{"NotJson", "{Yes: Ja", false, "A", "Yes", ""},
        JsonCase{"NotAnObject", R"(["Yes", "Ja"])", false, "A", "Yes", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A resource path that does not exist fails to load, leaves the translator empty, and translates
// nothing.
TEST(AppTranslatorFile, AMissingFileLoadsNothing) {
    AppTranslator translator;
    EXPECT_FALSE(translator.loadJson(QStringLiteral(":/i18n/missing.json")));
    EXPECT_TRUE(translator.isEmpty());
    EXPECT_TRUE(translator.translate(noticeContext, "OK").isEmpty());
}

}  // namespace
