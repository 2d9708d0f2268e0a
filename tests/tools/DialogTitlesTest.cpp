/*
 * Checks that each prompt or confirmation dialog opened from a tool bar stays wide enough to show
 * its whole title beside the title bar's buttons. Each DialogCase carries a factory that builds
 * the bar on the fixture, taps the button that opens the dialog and returns the dialog. The test
 * squeezes that dialog to 200 px at the normal font size and at 1.6 times that size, and measures
 * it against platform::TitleBarRoom. The application font and display name are process-wide, so
 * SetUp saves them and TearDown restores them.
 */
#include "BarsFixture.h"

#include "tools/AnnotationTopOptionsView.h"
#include "tools/DeleteButton.h"
#include "tools/ConfirmationAlert.h"
#include "tools/DrawTopOptionsView.h"
#include "tools/EraseView.h"
#include "tools/SearchTextPrompt.h"
#include "tools/TopView.h"

#include "platform/TitleBarRoom.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <functional>
#include <string>

using namespace lumaveil;
using namespace tooltest;

namespace {

// Declared ahead so that DialogCase's factory can take the fixture by reference.
class DialogTitlesTest;

struct DialogCase {
    const char* name;
    const char* shownTitle;  // as the title bar words it
    // Builds the needed bar on the fixture and returns the dialog it opened.
    std::function<QWidget*(DialogTitlesTest&)> open;
};

// The app names itself at start, as the real program does, so the platform adds " — Lumaveil".
class DialogTitlesTest : public BarsFixture, public ::testing::WithParamInterface<DialogCase> {
public:
    // The markup option decides the prompt's wording, "Redact by text" or "Underline by text".
    QWidget* searchPrompt(MarkupOption markup) {
        state.setAnnotateOption(markup);
        auto* bar = show(new AnnotationTopOptionsView(state, center), 400);
        tap(bar->searchButton());
        return bar->searchPrompt();
    }
    QWidget* deleteConfirmation() {
        const QImage photo = quadrants(40, 30);
        state.document().open(photo);
        state.document().show(photo);
        auto* bar = show(new TopView(state, center, [] {}, [] {}), 400);
        tap(bar->deleteButton());
        return bar->deleteAlert();
    }
    QWidget* eraseConfirmation() {
        auto* bar = show(new DrawTopOptionsView(state, center), 360);
        tap(bar->eraseView());
        return bar->eraseView()->eraseAlert();
    }

protected:
    void SetUp() override {
        BarsFixture::SetUp();
        // The old values are kept for TearDown before the display name is set that the title bar
        // appends after an em dash.
        displayName = QGuiApplication::applicationDisplayName();
        font = QApplication::font();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Lumaveil"));
    }
    void TearDown() override {
        QApplication::setFont(font);
        QGuiApplication::setApplicationDisplayName(displayName);
        BarsFixture::TearDown();
    }

    QString displayName;
    QFont font;
};

// Squeezed to 200 px, as a narrow desktop does, a dialog still has room for its whole title beside the
// title bar's buttons, at the usual text size and at a large one.
TEST_P(DialogTitlesTest, ADialogIsAtLeastAsWideAsItsTitle) {
    const DialogCase& c = GetParam();
    // The font is set before the dialog is built, so the dialog lays itself out with the larger
    // text.
    for (const qreal grow : {1.0, 1.6}) {
        QFont larger = font;
        larger.setPointSizeF(font.pointSizeF() * grow);
        QApplication::setFont(larger);
        QWidget* dialog = c.open(*this);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        dialog->resize(200, dialog->height());
        // Pending events are processed so that the resize and any layout it triggers are done
        // before sizes are read.
        QCoreApplication::processEvents();

        const std::string at = std::string(c.name) + " at text x" + std::to_string(grow);
        EXPECT_EQ(platform::TitleBarRoom::shownTitle(*dialog), QString::fromUtf8(c.shownTitle)) << at;
        QFont title = QApplication::font();
        title.setBold(true);
        // The title is measured in bold at the current application font, which is the scaled one
        // in the second round.
        const int text = QFontMetrics(title).horizontalAdvance(QString::fromUtf8(c.shownTitle));
        // The title bar's room must cover the text plus the buttons. The dialog must be at least
        // that wide, and wider than 200, which shows the squeeze was refused.
        EXPECT_GE(platform::TitleBarRoom::width(*dialog), text + platform::TitleBarRoom::buttonsRoom) << at;
        EXPECT_GE(dialog->width(), platform::TitleBarRoom::width(*dialog)) << at << ": " << dialog->width();
        EXPECT_GT(dialog->width(), 200) << at;
        dialog->close();
        // Every top-level widget is deleted and the deletions flushed, so the next font size opens
        // fresh dialogs.
        for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogTitlesTest,
    ::testing::Values(
        DialogCase{"search_prompt_redact", "Redact by text \u2014 Lumaveil",
                   [](DialogTitlesTest& t) { return t.searchPrompt(MarkupOption::redact); }},
        DialogCase{"search_prompt_underline", "Underline by text \u2014 Lumaveil",
                   [](DialogTitlesTest& t) { return t.searchPrompt(MarkupOption::underline); }},
        DialogCase{"delete_confirmation", "Delete \u2014 Lumaveil",
                   [](DialogTitlesTest& t) { return t.deleteConfirmation(); }},
        DialogCase{"erase_confirmation", "Erase \u2014 Lumaveil",
                   [](DialogTitlesTest& t) { return t.eraseConfirmation(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
