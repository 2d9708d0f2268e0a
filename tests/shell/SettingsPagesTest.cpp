/*
 * Exercises the markup settings pages for redact, highlight, strike, underline and blur as a user
 * drives them: their sections and rows, their pickers, corner toggles and colour dialog, and what
 * each control writes to the preferences file. Every test builds its page through open(), which
 * hands it the fixture's StateManager, defaults and notification center and shows it. Results are
 * checked through reread(), and some tests first destroy the page through `page` to catch writes
 * made on teardown. The last suites render markups from the stored preferences and grab the page
 * to check its colours.
 */
#include "editor/AssetColors.h"
#include "editor/FilterMarkups.h"
#include "editor/MarkupPreferences.h"
#include "editor/ShapeMarkups.h"
#include "editor/StateManager.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemColors.h"
#include "shell/StoredPreferences.h"
#include "shell/settings/MarkupSettingsPage.h"
#include "shell/settings/SettingsPages.h"
#include "shell/settings/SettingsSection.h"
#include "shell/settings/SettingsStyle.h"
#include "support/PixelChecks.h"
#include "support/TestPaths.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <variant>

namespace {

using namespace lumaveil;
using Value = std::variant<double, int>;

class MarkupPagesTest : public testsupport::TestPaths {
protected:
    // Builds the page for `which`, destroying any earlier one, and returns null when it is not a
    // MarkupSettingsPage so callers can assert on it. The fixed size gives the grab test stable
    // geometry, and show() matters because the colour tests depend on what the page does when it
    // appears.
    MarkupSettingsPage* open(SettingsPage which) {
        page.reset(makeSettingsPage(which, state, *defaults, center));
        auto* markup = qobject_cast<MarkupSettingsPage*>(page.get());
        if (!markup) return nullptr;
        markup->resize(400, 600);
        markup->show();
        return markup;
    }

    // The stored value as a fresh process would read it back.
    platform::UserDefaults reread() const { return platform::UserDefaults(defaults->filePath()); }

    // Shared with the page: colour tests set and read markup colours here directly, as another
    // part of the app would.
    StateManager state;
    platform::NotificationCenter center;
    // Owns the page under test; resetting it destroys the page before a test checks what stayed in
    // the file.
    std::unique_ptr<QWidget> page;
};

// A choice as the user makes it: the keyboard steps onto `index` from the item before (or after).
void chooseByKeyboard(QComboBox* combo, int index) {
    // Index 0 has no item above it, so it is approached from index 1 with Up; e.g. index 5 starts
    // on 4 and is reached with Down.
    const bool fromAbove = index > 0;
    // The starting step is made with signals blocked so the page does not store the item before
    // the target; only the key press emits a change, as a real choice would.
    QSignalBlocker quiet(combo);
    combo->setCurrentIndex(fromAbove ? index - 1 : index + 1);
    quiet.unblock();
    combo->setFocus();
    QTest::keyClick(combo, fromAbove ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(combo->currentIndex(), index);
}

QStringList itemTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

// ---- page structure ----

struct LayoutCase {
    // name becomes the instantiated test's suffix; rowTitles holds every row's title across all
    // sections, flattened in order.
    const char* name;
    SettingsPage page;
    QString title;
    QStringList headers;
    QStringList rowTitles;
};

class MarkupPageLayout : public MarkupPagesTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MarkupPageLayout, TitleSectionsAndRowsInOrder) {
    const LayoutCase c = GetParam();
    MarkupSettingsPage* p = open(c.page);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), c.title);
    QStringList headers, rows;
    for (SettingsSection* section : p->sections()) {
        headers << section->headerLabel()->text();
        // A row's title is taken as the first QLabel found among its children.
        for (QWidget* row : section->rows()) rows << row->findChild<QLabel*>()->text();
    }
    EXPECT_EQ(headers, c.headers);
    EXPECT_EQ(rows, c.rowTitles);
    // A colour button must exist exactly when the page has a Color section, so the blur page has
    // none.
    EXPECT_EQ(p->colorButton() != nullptr, c.headers.contains("Color"));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, MarkupPageLayout,
    ::testing::Values(LayoutCase{"Redact",
                                 SettingsPage::redact,
                                 "Redact Settings",
                                 {"Color", "Size", "Corner"},
                                 {"Default Color", "Default Size", "Rounded Corner"}},
                      LayoutCase{"Highlight",
                                 SettingsPage::highlight,
                                 "Highlight Settings",
                                 {"Color", "Size", "Corner"},
                                 {"Default Color", "Opacity", "Default Size", "Rounded Corner"}},
                      LayoutCase{"Strike",
                                 SettingsPage::strike,
                                 "Strike Settings",
                                 {"Color", "Size"},
                                 {"Default Color", "Default Thickness"}},
                      LayoutCase{"Underline",
                                 SettingsPage::underline,
                                 "Underline Settings",
                                 {"Color", "Size"},
                                 {"Default Color", "Default Thickness"}},
                      LayoutCase{
                          "Blur", SettingsPage::blur, "Blur Settings", {"Size"}, {"Default Blur Radius"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- pickers ----

struct PickerCase {
    const char* name;
    SettingsPage page;
    QString key;
    QStringList labels;
    QString defaultLabel;
    Value inList;  // stored: its label is current
    QString inListLabel;
    Value foreign;    // stored: no choice marked
    int chosenIndex;  // the user's choice
    // The value expected in the file after choosing chosenIndex; whether it holds an int or a
    // double is the type the file must hold.
    Value chosen;
};

// Sizes run 0.5 to 1.5 in steps of 0.1 (11 items); opacities run 0.1 to 1.0 and radii 4 to 40 in
// steps of 4 (10 each).
const QStringList sizeLabels{"0.5", "0.6", "0.7", "0.8", "0.9", "1.0", "1.1", "1.2", "1.3", "1.4", "1.5"};
const QStringList opacityLabels{"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"};
const QStringList radiusLabels{"4", "8", "12", "16", "20", "24", "28", "32", "36", "40"};

// std::visit passes the held alternative with its own type, so an int is set as an int and a
// double as a double.
void store(platform::UserDefaults& defaults, const QString& key, const Value& value) {
    std::visit([&](auto v) { defaults.set(key, v); }, value);
}

class MarkupPicker : public MarkupPagesTest, public ::testing::WithParamInterface<PickerCase> {
protected:
    QComboBox* picker() {
        MarkupSettingsPage* p = open(GetParam().page);
        return p ? p->picker(GetParam().key) : nullptr;
    }
};

// With the key absent neither the live defaults nor a fresh read hold it after the page is
// destroyed, so the page never writes its default on its own.
TEST_P(MarkupPicker, AbsentKeyShowsTheDefaultAndStaysAbsent) {
    const PickerCase c = GetParam();
    QComboBox* combo = picker();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(itemTexts(combo), c.labels);
    EXPECT_EQ(combo->currentText(), c.defaultLabel);
    page.reset();
    EXPECT_FALSE(defaults->contains(c.key));
    EXPECT_FALSE(reread().contains(c.key));
}

TEST_P(MarkupPicker, StoredValueIsTheCurrentChoice) {
    const PickerCase c = GetParam();
    store(*defaults, c.key, c.inList);
    QComboBox* combo = picker();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), c.inListLabel);
}

// A value between items, such as 0.55 for redactSize, selects nothing and survives the page's
// destruction unchanged; int values are widened for the comparison, so the blur radius 5 is
// checked as 5.0.
TEST_P(MarkupPicker, ForeignStoredValueMarksNoChoiceAndIsKept) {
    const PickerCase c = GetParam();
    store(*defaults, c.key, c.foreign);
    QComboBox* combo = picker();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), -1);
    page.reset();
    EXPECT_EQ(reread().optDouble(c.key), std::visit([](auto v) { return double(v); }, c.foreign));
}

// The file is reread while the page is still open, so the value must be written on the choice
// itself, not on teardown.
TEST_P(MarkupPicker, UserChoiceWritesTheTypedValueAtOnce) {
    const PickerCase c = GetParam();
    QComboBox* combo = picker();
    ASSERT_NE(combo, nullptr);
    chooseByKeyboard(combo, c.chosenIndex);
    const platform::UserDefaults stored = reread();
    if (std::holds_alternative<int>(c.chosen)) {
        EXPECT_EQ(stored.optInt(c.key), std::get<int>(c.chosen));
        EXPECT_EQ(stored.object(c.key).typeId(), QMetaType::LongLong);  // an integer, not a double
    } else {
        EXPECT_EQ(stored.optDouble(c.key), std::get<double>(c.chosen));
        EXPECT_EQ(stored.object(c.key).typeId(), QMetaType::Double);
    }
}

// HighlightSize chooses index 5, the "1.0" already shown by default, so a write must happen even
// when the choice equals the shown default.
INSTANTIATE_TEST_SUITE_P(
    Keys, MarkupPicker,
    ::testing::Values(PickerCase{"RedactSize", SettingsPage::redact, "redactSize", sizeLabels, "1.0", 1.3,
                                 "1.3", 0.55, 0, 0.5},
                      PickerCase{"HighlightSize", SettingsPage::highlight, "highlightSize", sizeLabels, "1.0",
                                 0.7, "0.7", 2.0, 5, 1.0},
                      PickerCase{"HighlightOpacity", SettingsPage::highlight, "highlightOpacity",
                                 opacityLabels, "0.3", 0.9, "0.9", 0.35, 9, 1.0},
                      PickerCase{"StrikeSize", SettingsPage::strike, "strikeSize", sizeLabels, "1.0", 1.5,
                                 "1.5", 2.0, 10, 1.5},
                      PickerCase{"UnderlineSize", SettingsPage::underline, "underlineSize", sizeLabels, "1.0",
                                 0.5, "0.5", 1.05, 1, 0.6},
                      PickerCase{"BlurRadius", SettingsPage::blur, "blurRadius", radiusLabels, "8", 36, "36",
                                 5, 2, 12}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- toggles ----

class CornerToggle : public MarkupPagesTest,
                     public ::testing::WithParamInterface<std::pair<SettingsPage, QString>> {};

// Opening the page creates no key; every click writes the flag straight away, true then false,
// stored as a real bool.
TEST_P(CornerToggle, OffWhileAbsentAndEachClickStoresTheBool) {
    const auto [which, key] = GetParam();
    MarkupSettingsPage* p = open(which);
    ASSERT_NE(p, nullptr);
    QAbstractButton* toggle = p->toggle(key);
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(defaults->contains(key));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(reread().optBool(key), true);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(reread().optBool(key), false);
    EXPECT_EQ(reread().object(key).typeId(), QMetaType::Bool);
}

TEST_P(CornerToggle, ShowsTheStoredFlag) {
    const auto [which, key] = GetParam();
    defaults->set(key, true);
    MarkupSettingsPage* p = open(which);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->toggle(key)->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Keys, CornerToggle,
                         ::testing::Values(std::pair{SettingsPage::redact, QString("redactRoundedCorner")},
                                           std::pair{SettingsPage::highlight,
                                                     QString("highlightRoundedCorner")}));

// ---- colours ----

struct ColorCase {
    const char* name;
    SettingsPage page;
    QString key;
    QColor defaultColor;
    // get and set point at this markup's colour accessor pair on StateManager, so one suite covers
    // all four colours.
    QColor (StateManager::*get)() const;
    void (StateManager::*set)(const QColor&);
};

class MarkupColor : public MarkupPagesTest, public ::testing::WithParamInterface<ColorCase> {
protected:
    QColor current() { return (state.*GetParam().get)(); }
    void setCurrent(const QColor& colour) { (state.*GetParam().set)(colour); }
    std::optional<QString> stored() { return reread().optString(GetParam().key); }
};

// A stored value with a leading '#' and lower-case digits is accepted and, once the page is shown,
// replaces whatever the state held.
TEST_P(MarkupColor, OnAppearTheStoredColourReplacesTheStateColour) {
    const ColorCase c = GetParam();
    defaults->set(c.key, "#12ab34");
    ASSERT_NE(open(c.page), nullptr);
    EXPECT_EQ(current(), QColor(0x12, 0xab, 0x34));
}

TEST_P(MarkupColor, FreshPageStoresNothingWhenTheStateHoldsTheDefault) {
    const ColorCase c = GetParam();
    setCurrent(c.defaultColor);
    ASSERT_NE(open(c.page), nullptr);
    EXPECT_EQ(current().rgb(), c.defaultColor.rgb());
    EXPECT_FALSE(stored().has_value());
}

// With nothing stored but the state on another colour, showing the page resets the state to the
// default and writes the default in the form StoredPreferences::storedHex gives.
TEST_P(MarkupColor, FreshPageStoresTheDefaultWhenItReplacesAnotherColour) {
    const ColorCase c = GetParam();
    setCurrent(QColor(200, 10, 10));  // chosen on the markup bar for this run
    ASSERT_NE(open(c.page), nullptr);
    EXPECT_EQ(current().rgb(), c.defaultColor.rgb());
    EXPECT_EQ(stored(), StoredPreferences::storedHex(c.defaultColor));
}

// Accepting the dialog updates the state and writes six upper-case digits without '#', e.g. (0xab,
// 0xcd, 0xef) becomes "ABCDEF".
TEST_P(MarkupColor, PickingStoresSixUpperCaseDigitsAtOnce) {
    const ColorCase c = GetParam();
    MarkupSettingsPage* p = open(c.page);
    ASSERT_NE(p, nullptr);
    QTest::mouseClick(p->colorButton(), Qt::LeftButton);
    QColorDialog* dialog = p->colorDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    dialog->setCurrentColor(QColor(0xab, 0xcd, 0xef));
    dialog->accept();
    EXPECT_EQ(current(), QColor(0xab, 0xcd, 0xef));
    EXPECT_EQ(stored(), "ABCDEF");
}

// While shown the page writes every state change, whatever its source; while hidden it writes
// none, and on showing again the stored "405060" replaces the unsaved 708090 in the state.
TEST_P(MarkupColor, ChangesWhileOffScreenAreNotStored) {
    const ColorCase c = GetParam();
    defaults->set(c.key, "102030");
    MarkupSettingsPage* p = open(c.page);
    ASSERT_NE(p, nullptr);
    setCurrent(QColor(0x40, 0x50, 0x60));  // e.g. the markup bar, while the page is up
    EXPECT_EQ(stored(), "405060");
    p->hide();
    setCurrent(QColor(0x70, 0x80, 0x90));
    EXPECT_EQ(stored(), "405060");
    p->show();  // on screen again: the stored colour comes back into the state
    EXPECT_EQ(current(), QColor(0x40, 0x50, 0x60));
    EXPECT_EQ(stored(), "405060");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, MarkupColor,
    ::testing::Values(ColorCase{"Redact", SettingsPage::redact, "redactColorHex",
                                platform::SystemColors::black(), &StateManager::redactColor,
                                &StateManager::setRedactColor},
                      ColorCase{"Highlight", SettingsPage::highlight, "highlightColorHex",
                                platform::SystemColors::systemGreen(), &StateManager::highlightColor,
                                &StateManager::setHighlightColor},
                      ColorCase{"Strike", SettingsPage::strike, "strikeColorHex",
                                platform::SystemColors::black(), &StateManager::strikeColor,
                                &StateManager::setStrikeColor},
                      ColorCase{"Underline", SettingsPage::underline, "underlineColorHex",
                                platform::SystemColors::systemBlue(), &StateManager::underlineColor,
                                &StateManager::setUnderlineColor}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- from the page to the drawn markup ----

// A grey 200 x 100 image, a word box and the image's text height, as the renderers get them.
const QRectF box(40, 40, 100, 20);
// The text height handed to the strike and underline renderers; their bar thickness is worked out
// from it, not from the box's 20-pixel height.
constexpr double pointSize = 40;
const QRgb grey = qRgb(128, 128, 128);

// Counts the pixels in column x that differ from the grey background, i.e. the painted height
// there; the draw cases use column 90, the box's horizontal centre (40 + 100 / 2).
int paintedRows(const QImage& image, int x) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) rows += image.pixel(x, y) != grey;
    return rows;
}

// Black with 2-pixel white stripes inside the box, so a blur shows how far it reaches.
QImage stripes() {
    // A pixel is white when its centre lies inside the box and x / 2 is even, so columns 40-41 are
    // white, 42-43 black and so on, half white in all; everything outside the box is black.
    return testsupport::greyPattern(
        200, 100, [](int x, int y) { return box.contains(x + 0.5, y + 0.5) && (x / 2) % 2 == 0 ? 255 : 0; });
}

struct DrawCase {
    const char* name;
    SettingsPage page;
    QString key;
    QString label;
    // Whether the markup drawn now shows the chosen value.
    std::function<bool(const MarkupPreferences&, const StateManager&)> showsChoice;
};

class ChoiceReachesTheRenderer : public MarkupPagesTest, public ::testing::WithParamInterface<DrawCase> {};

// The check must fail before the choice and pass after it, so it tells the chosen value apart from
// the default.
TEST_P(ChoiceReachesTheRenderer, NextMarkupDrawnShowsTheChoice) {
    const DrawCase c = GetParam();
    MarkupSettingsPage* p = open(c.page);
    ASSERT_NE(p, nullptr);
    // Reads the preferences afresh on each call, so the check after the choice sees what the page
    // just stored.
    auto prefs = [this] { return MarkupPreferences::read(*defaults); };
    EXPECT_FALSE(c.showsChoice(prefs(), state));
    QComboBox* combo = p->picker(c.key);
    ASSERT_NE(combo, nullptr);
    chooseByKeyboard(combo, combo->findText(c.label));
    EXPECT_TRUE(c.showsChoice(prefs(), state));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ChoiceReachesTheRenderer,
    ::testing::Values(
        // Half the size: the box's corners stay unpainted, its centre is filled.
        DrawCase{"RedactSize", SettingsPage::redact, "redactSize", "0.5",
                 [](const MarkupPreferences& m, const StateManager& s) {
                     const QImage out =
                         ShapeMarkups::redact(testsupport::flatGrey(), box, m, s.redactColor());
                     // (42, 42) lies 2 pixels inside the box's top-left corner (40, 40); the
                     // centre is (90, 50).
                     return out.pixel(42, 42) == grey &&
                            out.pixel(box.center().toPoint()) == s.redactColor().rgb();
                 }},
        // Full opacity: the fill is the colour itself, not a blend.
        DrawCase{"HighlightOpacity", SettingsPage::highlight, "highlightOpacity", "1.0",
                 [](const MarkupPreferences& m, const StateManager& s) {
                     const QImage out =
                         ShapeMarkups::highlight(testsupport::flatGrey(), box, m, s.highlightColor());
                     return out.pixel(box.center().toPoint()) == s.highlightColor().rgb();
                 }},
        // A picked size gives the sized box, 1.25 times as high, where none leaves the box exact.
        DrawCase{"HighlightSize", SettingsPage::highlight, "highlightSize", "1.0",
                 [](const MarkupPreferences& m, const StateManager& s) {
                     const QImage out =
                         ShapeMarkups::highlight(testsupport::flatGrey(), box, m, s.highlightColor());
                     // The box is 20 rows high, so 1.25 times gives 25 painted rows in column 90.
                     return paintedRows(out, 90) == 25;
                 }},
        // Thickness 1.2: a bar of 0.25 * 40 * 1.2 = 12 rows instead of 10.
        DrawCase{"StrikeThickness", SettingsPage::strike, "strikeSize", "1.2",
                 [](const MarkupPreferences& m, const StateManager& s) {
                     const QImage out =
                         ShapeMarkups::strike(testsupport::flatGrey(), box, pointSize, m, s.strikeColor());
                     return paintedRows(out, 90) == 12;
                 }},
        // Thickness 0.6: 40 * 0.6 / 3 = 8 rows instead of 13 and a third.
        DrawCase{"UnderlineThickness", SettingsPage::underline, "underlineSize", "0.6",
                 [](const MarkupPreferences& m, const StateManager& s) {
                     const QImage out = ShapeMarkups::underline(testsupport::flatGrey(), box, pointSize, m,
                                                                s.underlineColor());
                     return paintedRows(out, 90) == 8;
                 }},
        // Radius 20 reads far more of the black around the box than the default 8, so the box's middle ends
        // up much darker.
        DrawCase{"BlurRadius", SettingsPage::blur, "blurRadius", "20",
                 [](const MarkupPreferences& m, const StateManager&) {
                     const QImage out = FilterMarkups::blur(stripes(), box, m.blurRadius);
                     // Inside the box half the columns are white, so their average is near 128;
                     // red below 60 at (90, 50) means the blur drew in much of the surrounding
                     // black.
                     return qRed(out.pixel(box.center().toPoint())) < 60;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- look ----

TEST_F(MarkupPagesTest, RowsDrawOnTheBrightenedSecondaryColour) {
    MarkupSettingsPage* p = open(SettingsPage::highlight);
    ASSERT_NE(p, nullptr);
    const QImage shot = p->grab().toImage();
    // The highlight page's sections are Color, Size and Corner, so index 1 is Size.
    SettingsSection* size = p->sections().at(1);
    // inRow sits 4 pixels above the bottom of the Size section, inside its last row; between sits
    // 14 pixels above its top, where the page colour is expected.
    const QPoint inRow = size->mapTo(p, QPoint(size->width() / 2, size->height() - 4));
    const QPoint between = size->mapTo(p, QPoint(size->width() / 2, -14));
    const QRgb page = AssetColors::secondary().toQColor().rgb();
    EXPECT_EQ(shot.pixel(between), page);
    EXPECT_EQ(shot.pixel(p->width() - 4, p->height() - 4), page);
    EXPECT_EQ(shot.pixel(inRow), settingsRowBackground().toQColor().rgb());
    // The row colour must differ from the page colour, or the checks above could not tell rows
    // from background.
    EXPECT_NE(settingsRowBackground().toQColor().rgb(), page);
}

}  // namespace
