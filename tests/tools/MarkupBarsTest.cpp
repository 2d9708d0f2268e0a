/*
 * Checks the markup tool's two bars: the bottom row of markup tiles, and the top bar with undo,
 * erase, colour well, detect-strategy menu and search prompt. Each test builds a bar on the
 * fixture's shared state and notification centre, then taps, types or renders it and reads back
 * the state, the posted notifications, the haptic counts and sampled pixel colours. Choosing a
 * tile only changes state, while the strategy menu, the search prompt and undo post notifications;
 * colours picked in the well go straight into the state without being stored. Two parameterised
 * tables cover which state colour the well is bound to and the search prompt's wording per markup.
 */
#include "BarsFixture.h"

#include "tools/AnnotationOptionsView.h"
#include "tools/AnnotationTopOptionsView.h"
#include "tools/ColorWell.h"
#include "tools/DetectStrategyMenu.h"
#include "tools/EraseView.h"
#include "tools/UndoView.h"
#include "tools/IconButton.h"
#include "tools/MarkupOptionItemView.h"
#include "tools/SearchTextPrompt.h"

#include "editor/AssetColors.h"

#include "editor/AssetColors.h"
#include "support/UndoSteps.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <functional>
#include <map>
#include <string>

using namespace lumaveil;
using namespace tooltest;

namespace {

using MarkupBarsTest = BarsFixture;

// The yellow of the selected tile's outline and title; pixel checks compare against it within a
// tolerance.
const QColor yellow = quaystone::Color::systemYellow().toQColor();

// At 800 wide all eight tiles fit. The gap runs from one tile's right edge to the next one's left,
// minus one because QRect::right() is the last pixel column: a tile ending at x = 67 and the next
// starting at 82 gives 82 - 67 - 1 = 14.
TEST_F(MarkupBarsTest, TheBottomBarHasOneTitledTilePerMarkupInOrder) {
    auto* bar = show(new AnnotationOptionsView(state), 800);
    QStringList captions, icons;
    for (auto* tile : bar->tiles()) {
        captions << tile->caption();
        icons << tile->symbol();
    }
    EXPECT_EQ(captions, QStringList({"Redact", "Highlight", "Strike", "Underline", "Blur", "Pixelate", "Invert",
                                     "Focus"}));
    EXPECT_EQ(icons, QStringList({"ic-redact", "ic-highlight", "ic-strikethrough", "ic-underline", "ic-blur",
                                  "ic-pixelated", "ic-invert", "ic-focus"}));
    // Left to right, 14 pt apart, each tile 68 x 40.
    for (std::size_t i = 1; i < bar->tiles().size(); ++i) {
        const QWidget* a = bar->tiles()[i - 1];
        const QWidget* b = bar->tiles()[i];
        EXPECT_EQ(b->geometry().left() - a->geometry().right() - 1, 14);
    }
    EXPECT_EQ(bar->tiles().front()->tileRect().size(), QSize(68, 40));
}

// Every tile names itself in a tooltip.
TEST_F(MarkupBarsTest, EveryTileAndTheColourWellHaveATooltip) {
    auto* bar = show(new AnnotationOptionsView(state), 800);
    for (auto* tile : bar->tiles()) EXPECT_EQ(tile->toolTip(), tile->caption());
    state.setAnnotateOption(MarkupOption::redact);
    // Redact, a markup that has a colour, is chosen before the standalone well is built.
    ColorWell well(state);
    EXPECT_FALSE(well.toolTip().isEmpty());
}

// A row too long for its bar shows an arrow only where it can scroll: none back at the start, none
// forward at the end. When every tile fits, no arrow shows.
TEST_F(MarkupBarsTest, ARowTooLongForTheBarShowsArrowsOnlyWhereTheyScroll) {
    // At 360 wide the eight tiles overflow, so the scroll bar has a positive maximum, and at the
    // start only the forward arrow shows.
    auto* bar = show(new AnnotationOptionsView(state), 360);
    QScrollBar* scroll = bar->scrollArea()->horizontalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    EXPECT_TRUE(bar->overflows());
    EXPECT_FALSE(bar->backArrow()->isVisible());
    EXPECT_TRUE(bar->forwardArrow()->isVisible());
    // Every tile's caption lies inside the bar's height.
    for (auto* tile : bar->tiles()) {
        // Each caption rectangle is mapped into bar coordinates, so a caption clipped or pushed
        // below the bar fails the height check.
        const QRect caption(tile->mapTo(bar, tile->captionRect().topLeft()), tile->captionRect().size());
        EXPECT_GE(caption.top(), 0);
        EXPECT_LE(caption.bottom(), bar->height() - 1) << tile->caption().toStdString();
    }
    const QRect viewAtStart = bar->scrollArea()->geometry();
    // The arrow stands out on the bar, dark in either appearance.
    QImage arrow(bar->forwardArrow()->size(), QImage::Format_RGB32);
    arrow.fill(AssetColors::secondary().toQColor());
    bar->forwardArrow()->render(&arrow, QPoint(), QRegion(), QWidget::DrawChildren);
    int lit = 0;
    for (int y = 0; y < arrow.height(); ++y)
        for (int x = 0; x < arrow.width(); ++x) lit += qGray(arrow.pixel(x, y)) > 110;
    EXPECT_GT(lit, 10) << "the forward arrow is drawn light on the bar";

    // One tap moves the scroll off zero, so both arrows show, yet the scroll area's geometry stays
    // the same: the arrows lie over the row rather than taking space from it.
    tap(bar->forwardArrow());
    EXPECT_GT(scroll->value(), 0);
    EXPECT_TRUE(bar->backArrow()->isVisible()) << "in the middle both ends scroll";
    EXPECT_EQ(bar->scrollArea()->geometry(), viewAtStart) << "an arrow showing moves no tile";
    // Taps forward at most 20 times and stops once the forward arrow hides; the bound keeps an
    // arrow that never hides from looping forever.
    for (int page = 0; page < 20 && bar->forwardArrow()->isVisible(); ++page) tap(bar->forwardArrow());
    EXPECT_EQ(scroll->value(), scroll->maximum());
    EXPECT_FALSE(bar->forwardArrow()->isVisible());
    EXPECT_TRUE(bar->backArrow()->isVisible());
    // At the end of the row the last tile must lie wholly inside the viewport.
    const QWidget* last = bar->tiles().back();
    EXPECT_TRUE(bar->scrollArea()->viewport()->rect().contains(
        QRect(last->mapTo(bar->scrollArea()->viewport(), QPoint(0, 0)), last->size())));

    // Widening to 1200 lets every tile fit; events are processed so the bar lays out again before
    // overflow and the arrows are checked.
    bar->resize(1200, bar->height());
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->overflows());
    EXPECT_FALSE(bar->backArrow()->isVisible());
    EXPECT_FALSE(bar->forwardArrow()->isVisible());
}

// Tapping tile 4, Blur, sets the markup in the state with one soft impact. Tapping it again
// repeats the same haptic, so there are two haptics, both soft, and no notification is posted at
// any point.
TEST_F(MarkupBarsTest, ATapChoosesTheMarkupWithASoftHapticAndPostsNothing) {
    auto* bar = show(new AnnotationOptionsView(state), 800);
    auto selected = [&] {
        QStringList names;
        for (auto* tile : bar->tiles())
            if (tile->isSelected()) names << tile->caption();
        return names;
    };
    EXPECT_EQ(selected(), QStringList{"Redact"});

    tap(bar->tiles()[4]);
    EXPECT_EQ(state.annotateOption(), MarkupOption::blur);
    EXPECT_EQ(selected(), QStringList{"Blur"});
    EXPECT_EQ(softImpacts(), 1);

    // The chosen one again: the same steps, still nothing posted.
    tap(bar->tiles()[4]);
    EXPECT_EQ(state.annotateOption(), MarkupOption::blur);
    EXPECT_EQ(softImpacts(), 2);
    EXPECT_EQ(haptics(), 2);
    EXPECT_TRUE(posts.posts.empty());
}

// Highlight is chosen before the bar is built, so tile 1 alone should be drawn selected. Each tile
// is grabbed and sampled: 3 px in from the left at mid-height for the outline, an inner point for
// the fill, the caption area for yellow, and a 16 x 16 square at the centre for near-white icon
// pixels.
TEST_F(MarkupBarsTest, OnlyTheSelectedTileHasTheYellowOutlineWhiteIconAndYellowTitle) {
    state.setAnnotateOption(MarkupOption::highlight);
    auto* bar = show(new AnnotationOptionsView(state), 800);
    for (auto* tile : bar->tiles()) {
        const QImage picture = tile->grab().toImage();
        const QRect r = tile->tileRect();
        const bool chosen = tile == bar->tiles()[1];
        SCOPED_TRACE(tile->caption().toStdString());
        // The outline runs 2 pt inside the tile's edge, across its middle on the left side.
        const QColor outline = picture.pixelColor(r.left() + 3, r.center().y());
        EXPECT_EQ(looksLike(outline, yellow, 40), chosen);
        const QColor fill = picture.pixelColor(r.left() + 12, r.top() + 6);
        // Every tile, chosen or not, shares the same fill: the secondary colour brightened by
        // 0.05, within a tolerance of 2.
        EXPECT_TRUE(looksLike(fill, AssetColors::secondary().brightened(0.05).toQColor(), 2));
        int titleYellow = 0, iconWhite = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (y >= tile->captionRect().top()) titleYellow += looksLike(c, yellow, 30);
                const QRect icon(r.center().x() - 8, r.center().y() - 8, 16, 16);
                if (icon.contains(x, y)) iconWhite += c.red() > 235 && c.green() > 235 && c.blue() > 235;
            }
        EXPECT_EQ(titleYellow > 0, chosen);
        EXPECT_EQ(iconWhite > 0, chosen);
    }
}

// Walks every markup, and only redact, highlight, strike and underline show the well. Dividers are
// counted inside the detect-strategy menu's parent group: two visible with the well, one without.
TEST_F(MarkupBarsTest, TheColourWellShowsOnlyForTheMarkupsWithAColour) {
    auto* bar = show(new AnnotationTopOptionsView(state, center), 400);
    for (MarkupOption option : allCases<MarkupOption>()) {
        state.setAnnotateOption(option);
        const bool coloured = option == MarkupOption::redact || option == MarkupOption::highlight ||
                              option == MarkupOption::strikethrough || option == MarkupOption::underline;
        SCOPED_TRACE(rawValue(option).toStdString());
        EXPECT_EQ(bar->colorWell()->isVisible(), coloured);
        // With the well goes its divider: the right group holds two dividers with it, one without.
        const QWidget* group = bar->detectStrategyMenu()->parentWidget();
        int dividers = 0;
        for (auto* d : group->findChildren<QWidget*>(QStringLiteral("divider"))) dividers += d->isVisible();
        EXPECT_EQ(dividers, coloured ? 2 : 1);
    }
    // Left group undo and erase, right group menu then search, at the trailing edge.
    EXPECT_LT(bar->detectStrategyMenu()->mapTo(bar, QPoint()).x(), bar->searchButton()->mapTo(bar, QPoint()).x());
    EXPECT_GT(bar->detectStrategyMenu()->mapTo(bar, QPoint()).x(), bar->width() / 2);
}

// One row of the colour-binding table: the category and markup set in the state, and the name of
// the state colour the well should write.
struct BindingCase {
    CategoryOption category;
    MarkupOption markup;
    const char* bound;  // the state colour the well edits, or "" for none
};

class ColorBindingTest : public BarsFixture, public ::testing::WithParamInterface<BindingCase> {};

// Writes a distinct colour through the binding and checks, name by name, that only the bound state
// colour took it and that get reads it back. Rows with an empty bound name expect no binding at
// all and end early.
TEST_P(ColorBindingTest, TheWellEditsTheColourOfTheChosenMarkupOrTheBrush) {
    const BindingCase c = GetParam();
    state.setCategoryOption(c.category);
    state.setAnnotateOption(c.markup);
    const QColor picked(12, 34, 56);
    // Maps the table's bound names to readers of each state colour, so one loop can check which of
    // them changed.
    const std::map<std::string, std::function<QColor()>> colours = {
        {"redact", [&] { return state.redactColor(); }},       {"highlight", [&] { return state.highlightColor(); }},
        {"strike", [&] { return state.strikeColor(); }},       {"underline", [&] { return state.underlineColor(); }},
        {"brush", [&] { return state.brushToolColor(); }},
    };
    const auto binding = markupColorBinding(state);
    ASSERT_EQ(binding.has_value(), std::string(c.bound) != "");
    if (!binding) return;
    binding->set(picked);
    for (const auto& [name, read] : colours) EXPECT_EQ(read() == picked, name == c.bound) << name;
    EXPECT_EQ(binding->get(), picked);
}

// In the draw category the brush colour is bound whichever markup is chosen; annotate binds the
// chosen markup's own colour, or nothing for blur and focus; scan and crop bind nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorBindingTest,
    ::testing::Values(BindingCase{CategoryOption::annotate, MarkupOption::redact, "redact"},
                      BindingCase{CategoryOption::annotate, MarkupOption::highlight, "highlight"},
                      BindingCase{CategoryOption::annotate, MarkupOption::strikethrough, "strike"},
                      BindingCase{CategoryOption::annotate, MarkupOption::underline, "underline"},
                      BindingCase{CategoryOption::annotate, MarkupOption::blur, ""},
                      BindingCase{CategoryOption::annotate, MarkupOption::focus, ""},
                      BindingCase{CategoryOption::draw, MarkupOption::blur, "brush"},
                      BindingCase{CategoryOption::draw, MarkupOption::redact, "brush"},
                      BindingCase{CategoryOption::scan, MarkupOption::redact, ""},
                      BindingCase{CategoryOption::crop, MarkupOption::highlight, ""}));

// With highlight chosen, tapping the well opens a colour dialog without an alpha channel.
// Accepting a colour changes only the highlight colour, stores none of the four colour preferences
// and posts nothing.
TEST_F(MarkupBarsTest, AColourPickedInTheWellReachesTheStateButIsNotStored) {
    state.setAnnotateOption(MarkupOption::highlight);
    auto* bar = show(new AnnotationTopOptionsView(state, center), 400);
    tap(bar->colorWell());
    QColorDialog* dialog = bar->colorWell()->colorDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    const QColor before = state.redactColor();
    dialog->setCurrentColor(QColor(200, 10, 90));
    dialog->accept();
    EXPECT_EQ(state.highlightColor(), QColor(200, 10, 90));
    EXPECT_EQ(state.redactColor(), before);
    for (const char* key : {"highlightColorHex", "redactColorHex", "strikeColorHex", "underlineColorHex"})
        EXPECT_FALSE(services.preferences.contains(QString::fromLatin1(key)));
    EXPECT_TRUE(posts.posts.empty());
    // The swatch shows the new colour at its centre.
    const QImage well = bar->colorWell()->grab().toImage();
    EXPECT_TRUE(looksLike(well.pixelColor(18, 18), QColor(200, 10, 90), 2));
}

// The first argument is the item and the second the current strategy. The current item gets the
// check prefix, and every other item gets five spaces so the words line up, as the four cases
// show.
TEST_F(MarkupBarsTest, MenuTitlesMarkTheCurrentStrategyAndLineUp) {
    using S = DetectStrategy;
    const QString check = QStringLiteral("\u2714\uFE0E  ");
    EXPECT_EQ(DetectStrategyMenu::itemTitle(S::perWord, S::perWord), check + "Detect Per Word");
    EXPECT_EQ(DetectStrategyMenu::itemTitle(S::perLine, S::perWord), QStringLiteral("     Detect Per Line"));
    EXPECT_EQ(DetectStrategyMenu::itemTitle(S::perWord, S::perLine), QStringLiteral("     Detect Per Word"));
    EXPECT_EQ(DetectStrategyMenu::itemTitle(S::perLine, S::perLine), check + "Detect Per Line");

    auto* bar = show(new AnnotationTopOptionsView(state, center), 400);
    DetectStrategyMenu* menu = bar->detectStrategyMenu();
    auto titles = [&] {
        QStringList t;
        for (QAction* a : menu->menu()->actions()) t << a->text();
        return t;
    };
    EXPECT_EQ(titles(), QStringList({check + "Detect Per Word", "     Detect Per Line"}));
    // The menu's symbol and icon side follow the strategy: ic-word at 16 for per word, ic-line at
    // 22 for per line.
    EXPECT_EQ(menu->symbol(), QStringLiteral("ic-word"));
    EXPECT_EQ(menu->iconSide(), 16);
    state.setDetectStrategy(S::perLine);
    EXPECT_EQ(titles(), QStringList({"     Detect Per Word", check + "Detect Per Line"}));
    EXPECT_EQ(menu->symbol(), QStringLiteral("ic-line"));
    EXPECT_EQ(menu->iconSide(), 22);
}

// Opening the menu is a soft impact and posts nothing. Each triggered item stores the strategy and
// posts toggleDetectingType with empty user info, even when it is already current, and adds one
// more soft impact.
TEST_F(MarkupBarsTest, ChoosingAStrategyStoresItAndPostsToggleEvenWhenUnchanged) {
    auto* bar = show(new AnnotationTopOptionsView(state, center), 400);
    DetectStrategyMenu* menu = bar->detectStrategyMenu();

    tap(menu);
    EXPECT_TRUE(menu->menu()->isVisible());
    EXPECT_EQ(softImpacts(), 1);
    EXPECT_TRUE(posts.posts.empty());

    menu->menu()->actions()[0]->trigger();  // per word, already current
    EXPECT_EQ(posts.names(), QStringList{ToolNotification::toggleDetectingType});
    EXPECT_EQ(state.detectStrategy(), DetectStrategy::perWord);
    EXPECT_EQ(softImpacts(), 2);

    menu->menu()->actions()[1]->trigger();
    EXPECT_EQ(state.detectStrategy(), DetectStrategy::perLine);
    EXPECT_EQ(posts.names(),
              QStringList({ToolNotification::toggleDetectingType, ToolNotification::toggleDetectingType}));
    EXPECT_TRUE(posts.posts.back().userInfo.isEmpty());
    EXPECT_EQ(softImpacts(), 3);
}

// One markup with the title and message its search prompt should show.
struct PromptCase {
    MarkupOption markup;
    const char* title;
    const char* message;
};

class SearchPromptTest : public BarsFixture, public ::testing::WithParamInterface<PromptCase> {};

// Tapping search sets showSearchAlert and titles both the label and the window for the chosen
// markup; that tap is the only soft impact.
TEST_P(SearchPromptTest, ThePromptIsTitledForTheCurrentMarkup) {
    state.setAnnotateOption(GetParam().markup);
    auto* bar = show(new AnnotationTopOptionsView(state, center), 400);
    tap(bar->searchButton());
    SearchTextPrompt* prompt = bar->searchPrompt();
    EXPECT_TRUE(bar->showSearchAlert());
    EXPECT_EQ(prompt->titleLabel()->text(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(prompt->windowTitle(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(prompt->messageLabel()->text(), QString::fromUtf8(GetParam().message));
    EXPECT_EQ(prompt->textField()->placeholderText(), QStringLiteral("Enter text..."));
    EXPECT_EQ(prompt->applyButton()->text(), QStringLiteral("Apply"));
    EXPECT_EQ(prompt->cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(softImpacts(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Markups, SearchPromptTest,
    ::testing::Values(PromptCase{MarkupOption::redact, "Redact by text", "Enter the text you want to Redact"},
                      PromptCase{MarkupOption::highlight, "Highlight by text", "Enter the text you want to Highlight"},
                      PromptCase{MarkupOption::strikethrough, "Strike by text", "Enter the text you want to Strike"},
                      PromptCase{MarkupOption::focus, "Focus by text", "Enter the text you want to Focus"}));

// Apply posts markupByText with the typed text under searchText, closes the alert and adds no
// haptic. Reopened, the field is empty, and applying then posts an empty string still typed as a
// QString.
TEST_F(MarkupBarsTest, ApplyPostsTheTypedTextThenTheFieldStartsEmpty) {
    auto* bar = show(new AnnotationTopOptionsView(state, center), 400);
    tap(bar->searchButton());
    SearchTextPrompt* prompt = bar->searchPrompt();
    QTest::keyClicks(prompt->textField(), QStringLiteral("Secret"));
    prompt->applyButton()->click();

    ASSERT_EQ(posts.names(), QStringList{ToolNotification::markupByText});
    EXPECT_EQ(posts.posts[0].userInfo, QVariantMap({{QStringLiteral("searchText"), QStringLiteral("Secret")}}));
    EXPECT_FALSE(bar->showSearchAlert());
    EXPECT_EQ(haptics(), 1);  // the search button only

    tap(bar->searchButton());
    EXPECT_TRUE(prompt->textField()->text().isEmpty());
    prompt->applyButton()->click();
    ASSERT_EQ(posts.posts.size(), 2u);
    EXPECT_EQ(posts.posts[1].userInfo, QVariantMap({{QStringLiteral("searchText"), QString()}}));
    EXPECT_EQ(posts.posts[1].userInfo.value(QStringLiteral("searchText")).typeId(), QMetaType::QString);
}

// Cancel and Escape both close the prompt without posting and drop the typed text, so the next
// opening starts empty.
TEST_F(MarkupBarsTest, CancelPostsNothingAndDropsTheTypedText) {
    auto* bar = show(new AnnotationTopOptionsView(state, center), 400);
    tap(bar->searchButton());
    SearchTextPrompt* prompt = bar->searchPrompt();
    QTest::keyClicks(prompt->textField(), QStringLiteral("abc"));
    prompt->cancelButton()->click();
    EXPECT_TRUE(posts.posts.empty());
    EXPECT_FALSE(bar->showSearchAlert());
    EXPECT_EQ(haptics(), 1);

    tap(bar->searchButton());
    EXPECT_TRUE(prompt->textField()->text().isEmpty());
    // Escape counts as Cancel.
    QTest::keyClicks(prompt->textField(), QStringLiteral("xyz"));
    QTest::keyClick(prompt, Qt::Key_Escape);
    EXPECT_TRUE(posts.posts.empty());
    EXPECT_TRUE(prompt->textField()->text().isEmpty());
}

// With three undo steps held, tapping undo posts undo. The bar is 50 high, undo sits left of erase
// in the left half, and a pixel just right of point (40, 18) in the search button shows the bar's
// secondary colour.
TEST_F(MarkupBarsTest, TheLeftGroupHoldsUndoAndEraseOnTheSecondaryColour) {
    testsupport::holdUndoSteps(state, 3);
    auto* bar = show(new AnnotationTopOptionsView(state, center), 400);
    EXPECT_EQ(bar->height(), 50);
    EXPECT_LT(bar->undoView()->mapTo(bar, QPoint()).x(), bar->eraseView()->mapTo(bar, QPoint()).x());
    EXPECT_LT(bar->eraseView()->mapTo(bar, QPoint()).x(), bar->width() / 2);
    tap(bar->undoView());
    EXPECT_EQ(posts.names(), QStringList{ToolNotification::undo});
    const QImage picture = bar->grab().toImage();
    const QPoint search = bar->searchButton()->mapTo(bar, QPoint(40, 18));
    EXPECT_EQ(picture.pixelColor(search.x() + 1, search.y()), AssetColors::secondary().toQColor());
}

}  // namespace
