/*
 * Checks AccentColorsView, which shows a colour picker button and seventeen palette swatches, each
 * a ColorCell, and writes the chosen colour as hex text into an optional string binding. A swatch
 * click writes that swatch's own lower-case text and rings that one cell. A colour from the
 * picker, whether passed to pickColor or emitted by the system QColorDialog, writes six upper-case
 * digits and rings no cell. The ringed cell comes from the bound text alone, so a write to the
 * State from outside moves the ring too.
 */
#include "GuiFixture.h"

#include "components/AccentColorsView.h"
#include "components/ColorCell.h"
#include "components/Palettes.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QGridLayout>
#include <QTest>

namespace {

using namespace quaystone;

using AccentColorsTest = GuiFixture;

// Selection state of each cell in view order, for comparison with ringedAt.
std::vector<bool> rings(const AccentColorsView& view) {
    std::vector<bool> selected;
    for (const ColorCell* cell : view.cells()) selected.push_back(cell->isSelected());
    return selected;
}

std::vector<bool> ringedAt(int index) {
    // Seventeen flags with only index set; a negative index leaves all false, meaning no ring.
    std::vector<bool> selected(17, false);
    if (index >= 0) selected[static_cast<size_t>(index)] = true;
    return selected;
}

TEST_F(AccentColorsTest, ListsThePickerThenTheSeventeenSwatchesInTwoRows) {
    State<std::optional<QString>> hex;
    AccentColorsView view(hex.binding());
    ASSERT_EQ(view.cells().size(), 17);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(view.cells()[i]->hex(), flatPalette()[i]);
    auto* grid = qobject_cast<QGridLayout*>(view.widget()->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalSpacing(), 8);
    EXPECT_EQ(grid->verticalSpacing(), 8);
    int row, column, rs, cs;
    grid->getItemPosition(grid->indexOf(view.pickerButton()), &row, &column, &rs, &cs);
    // QPoint is (column, row): the picker sits in row 0, and the swatches start in row 1.
    EXPECT_EQ(QPoint(column, row), QPoint(0, 0));
    grid->getItemPosition(grid->indexOf(view.cells()[0]), &row, &column, &rs, &cs);
    EXPECT_EQ(QPoint(column, row), QPoint(0, 1));
    EXPECT_EQ(view.cells()[0]->size(), QSize(30, 30));
    EXPECT_EQ(rings(view), ringedAt(-1));
    EXPECT_EQ(view.color(), Color());
}

TEST_F(AccentColorsTest, ASwatchWritesItsLowerCaseTextAndRingsAlone) {
    State<std::optional<QString>> hex;
    AccentColorsView view(hex.binding());
    view.resize(400, 100);
    QTest::mouseClick(view.cells()[0], Qt::LeftButton);
    EXPECT_EQ(hex.value(), std::optional<QString>("e84393"));
    EXPECT_EQ(rings(view), ringedAt(0));
    EXPECT_EQ(view.color(), Color());  // the picker keeps its colour

    // The ring shows: the frame's edge is drawn only on the selected cell.
    const QImage selected = shot(*view.cells()[0]);
    const QImage plain = shot(*view.cells()[1]);
    // (15, 0) is the middle of the top edge of a 30×30 cell, where only the selected frame draws;
    // (15, 15) is the centre, which shows the swatch colour in both cells.
    EXPECT_FALSE(near(selected.pixelColor(15, 0), plain.pixelColor(15, 0), 40));
    EXPECT_LT(selected.pixelColor(15, 0).lightness(), plain.pixelColor(15, 0).lightness());
    EXPECT_TRUE(near(selected.pixelColor(15, 15), QColor("#e84393"), 6));
    EXPECT_TRUE(near(plain.pixelColor(15, 15), QColor("#1abc9c"), 6));
}

TEST_F(AccentColorsTest, APickedColourWritesUpperCaseDigitsAndRingsNothing) {
    State<std::optional<QString>> hex;
    AccentColorsView view(hex.binding());
    view.pickColor(Color::sRGB(1, 0, 0));
    EXPECT_EQ(hex.value(), std::optional<QString>("FF0000"));
    EXPECT_EQ(rings(view), ringedAt(-1));
    view.pickColor(Color::hex("e84393"));  // a palette colour, still upper case
    EXPECT_EQ(hex.value(), std::optional<QString>("E84393"));
    EXPECT_EQ(rings(view), ringedAt(-1));
    view.pickColor(Color::sRGB(0, 0, 1, 0.4));  // no opacity written
    EXPECT_EQ(hex.value(), std::optional<QString>("0000FF"));
}

TEST_F(AccentColorsTest, TheSystemPickerRunsTheSamePath) {
    State<std::optional<QString>> hex;
    AccentColorsView view(hex.binding());
    view.openPicker();
    auto* dialog = view.findChild<QColorDialog*>();
    ASSERT_NE(dialog, nullptr);
    // The dialog offers no alpha channel, in line with the six-digit text, which carries no
    // opacity.
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    // Emitting colorSelected directly drives the same write as pickColor, so pure green gives
    // 00FF00.
    emit dialog->colorSelected(QColor(0, 255, 0));
    EXPECT_EQ(hex.value(), std::optional<QString>("00FF00"));
    dialog->close();
}

TEST_F(AccentColorsTest, SelectionIsExactCaseSensitiveTextEquality) {
    struct Case {
        std::optional<QString> text;
        int ringed;
    };
    // Only text equal character for character to a palette entry rings a cell. Upper case, a
    // leading #, empty text or no value ring nothing, while 1abc9c rings index 1 and 2c3e50 rings
    // the last cell, 16.
    const Case cases[] = {{QString("E84393"), -1},  {std::nullopt, -1}, {QString("1abc9c"), 1},
                          {QString("#1abc9c"), -1}, {QString(""), -1},  {QString("2c3e50"), 16}};
    for (const Case& c : cases) {
        State<std::optional<QString>> hex(c.text);
        AccentColorsView view(hex.binding());
        EXPECT_EQ(rings(view), ringedAt(c.ringed)) << c.text.value_or("(none)").toStdString();
    }
    // A write from elsewhere moves the ring.
    State<std::optional<QString>> hex;
    AccentColorsView view(hex.binding());
    // 27ae60 is palette entry 4, so the ring follows a write made straight to the State after the
    // view was built.
    hex.setValue(QString("27ae60"));
    EXPECT_EQ(rings(view), ringedAt(4));
}

}  // namespace
