/*
 * Drives the real HomeView, with a fake recogniser and the manual scheduler from
 * ControllerFixture, through every editor tool. The pick and handOff helpers open a picture by the
 * two paths a user has: a picked file, or a hand-off file read when the app becomes active. settle
 * and waitIdle then let the asynchronous set-up, recognition, mock-up and markup work finish
 * before any check reads the screen. The tests cover several things: a new picture reaches the
 * tool, the history and the current image; undo and erase go through EditorDocument; pictures fit
 * every window; bottom-bar tiles show whole; Tab focus is visible; recognised boxes stay a
 * view-only overlay; and a tool is told when it leaves.
 */
#include "tools/ToolCommands.h"
#include "platform/ImageAnalyzer.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "shell/HomeView.h"
#include "support/ControllerFixture.h"
#include "tools/ColorWell.h"
#include "tools/CropItemView.h"
#include "tools/DrawViewController.h"
#include "tools/FilterBarItem.h"
#include "tools/FrameBarItem.h"
#include "tools/FrameViewController.h"
#include "tools/MarkupOptionItemView.h"
#include "tools/OptionStrip.h"
#include "tools/OptionTileView.h"
#include "components/FocusRing.h"
#include "tools/MarkupViewController.h"
#include "tools/ToolController.h"
#include "tools/ToolHostView.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace lumaveil;
namespace N = ToolNotification;

// wordGrey is the colour the pixel at secretBox's centre must have whenever no box is drawn over
// it.
const QColor red(255, 0, 0), blue(0, 0, 255), wordGrey(60, 60, 60);
const QRect secretBox(40, 120, 80, 20);

// A 400×200 picture of one colour, so any pixel, and the centre in particular, tells which picture
// is shown.
QImage solid(QColor colour) {
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// JPEG entries and scaled views: compare with some slack.
bool near(QColor a, QColor b, int slack = 24) {
    // Each channel may differ by up to the slack: with 24, (255,0,0) matches (240,10,5) but not
    // (220,0,0).
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack &&
           std::abs(a.blue() - b.blue()) <= slack;
}
std::string toolName(const ::testing::TestParamInfo<CategoryOption>& info) {
    // Indexed by the enum's integer value, so this order must follow CategoryOption's order.
    constexpr const char* names[] = {"markup", "draw", "filter", "crop", "frame", "scan"};
    return names[int(info.param)];
}

// For a 400×200 image this reads pixel (200,100).
QColor centre(const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

// The real home screen with a fake recogniser and a manual clock.
class HomeEditorTest : public testsupport::ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        // Forced on before HomeView is built, so the text tools are offered whatever the machine
        // supports.
        platform::ImageAnalyzer::setSupportedForTesting(true);
        home = std::make_unique<HomeView>(state, recognizer, services.get());
        home->resize(420, 800);
        home->show();
        // Runs whatever HomeView scheduled while it was shown, so each test starts from a settled
        // screen.
        scheduler.runPending();
    }
    void TearDown() override {
        // HomeView goes first, then deferred deletes are flushed, so widgets removed with
        // deleteLater are gone before the analyzer override is cleared and the folders are
        // removed.
        home.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ImageAnalyzer::setSupportedForTesting(std::nullopt);
        TestPaths::TearDown();
    }

    ToolController* tool() const {
        // Null while the editor host is something other than a ToolHostView, so callers check
        // before use.
        auto* host = qobject_cast<ToolHostView*>(home->editorHost());
        return host ? host->controller() : nullptr;
    }
    MarkupViewController* markup() const { return qobject_cast<MarkupViewController*>(tool()); }
    // Markups draw on a worker: wait until the tool has done everything asked of it.
    void waitIdle() {
        // Only the markup tool has a worker queue; in any other tool this returns at once.
        if (auto* m = markup()) {
            ASSERT_TRUE(QTest::qWaitFor([m] { return m->isIdle(); }, 5000));
        }
    }
    // Lets the tool on screen finish its set-up (and, for the text tools, recognition).
    void settle() {
        QCoreApplication::processEvents();  // a new host is shown on the next turn of the event loop
        scheduler.runPending();
        // Moves the manual clock on by 1.0 so that work the tool timed for later fires now.
        scheduler.advance(1.0);
        if (auto* m = markup()) {
            ASSERT_TRUE(QTest::qWaitFor([m] { return m->isRecognized(); }, 5000));
        }
        // Without this, the frame tool's mock-up may not be drawn yet when the picture is checked.
        FrameViewController::renderPool().waitForDone();  // mock-ups are drawn on a worker
        QCoreApplication::processEvents();
        scheduler.runPending();
    }
    void pick(const QImage& image) {
        // Saved as PNG, so the picked picture's colours arrive exactly.
        const QString path = dir.filePath("picked.png");
        ASSERT_TRUE(image.save(path));
        // The spy is made before the call so a quick pictureDone is not missed; its first argument
        // says whether the picture was taken.
        QSignalSpy done(&home->intake(), &ImageIntake::pictureDone);
        home->intake().takePickedFile(path);  // decoded on a worker
        ASSERT_TRUE(done.wait(5000));
        ASSERT_TRUE(done.first().first().toBool());
    }
    void handOff(const QImage& image) {
        const QString container = platform::Paths::appGroupDir().value();
        QDir().mkpath(container);
        // Written as a JPEG at quality 100 under the hand-off name, which is where activation
        // looks.
        ASSERT_TRUE(image.save(container + "/shared_image.jpg", "JPEG", 100));
        // Simulates the app coming to the front, which is what makes the home screen check for a
        // waiting hand-off.
        home->onAppDidBecomeActive();
        scheduler.runPending();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !home->intake().decoding(); }, 20000));  // read on a worker
    }
    void post(const QString& name, const QVariantMap& info = {}) { center.post(name, info); }
    // Every image the history holds, the shown one and the published one are of the new picture.
    void expectEverywhere(QColor colour) {
        ASSERT_NE(tool(), nullptr);
        // The message prints the centre colour actually seen, as a name such as "#ff0000".
        EXPECT_TRUE(near(centre(tool()->shownImage()), colour)) << centre(tool()->shownImage()).name().toStdString();
        EXPECT_TRUE(near(centre(state.currentImage()), colour));
        // Every history entry is loaded back from its undo file, so an earlier picture kept
        // anywhere in the history fails here.
        for (const QString& entry : state.history().entries())
            EXPECT_TRUE(near(centre(lumaveil::ImageSaver::loadUndoImage(entry)), colour)) << entry.toStdString();
    }

    // Holds the picked files; removed with the fixture.
    QTemporaryDir dir;
    std::unique_ptr<HomeView> home;
};

// ---- a new picture while a tool is open ----

class NewPictureInEveryTool : public HomeEditorTest, public ::testing::WithParamInterface<CategoryOption> {};

TEST_P(NewPictureInEveryTool, ReachesTheToolItsHistoryAndTheCurrentImage) {
    // The tool is chosen before any picture, so the first picture opens straight into it.
    state.setCategoryOption(GetParam());
    pick(solid(red));
    settle();
    expectEverywhere(red);

    pick(solid(blue));
    settle();
    // A second picture keeps the user in the tool they were using.
    EXPECT_EQ(state.categoryOption(), GetParam());
    expectEverywhere(blue);
    post(N::undo);  // undo never brings the earlier photo back
    expectEverywhere(blue);
}

INSTANTIATE_TEST_SUITE_P(Tools, NewPictureInEveryTool,
                         ::testing::Values(CategoryOption::annotate, CategoryOption::draw, CategoryOption::filter,
                                           CategoryOption::crop, CategoryOption::frame, CategoryOption::scan),
                         toolName);

// ---- the one door and the edit verbs, in every tool ----

class DocumentVerbsInEveryTool : public HomeEditorTest, public ::testing::WithParamInterface<CategoryOption> {};

TEST_P(DocumentVerbsInEveryTool, APictureOverTheLimitIsFittedOnceAndUndoAndEraseGoThroughTheDocument) {
    EditorDocument& doc = state.document();
    QSignalSpy opened(&doc, &EditorDocument::opened);
    QSignalSpy selected(&state, &StateManager::selectedImageChanged);
    // 6000×3000 is fitted to 4096×2048: the scale 4096/6000 ≈ 0.683 takes 3000 to 2048, keeping
    // the 2:1 shape.
    QImage big(6000, 3000, QImage::Format_RGB32);
    big.fill(red);
    ASSERT_TRUE(home->intake().takeDroppedImage(big));  // the drop opens in the markup tool, once fitted on a worker
    ASSERT_TRUE(QTest::qWaitFor([this] { return !home->intake().decoding(); }, 20000));
    // The drop already opens in markup, so only the other tools are switched to.
    if (GetParam() != CategoryOption::annotate) state.setCategoryOption(GetParam());
    settle();

    // One open and one selection change prove the big picture was fitted once, not opened and then
    // replaced.
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(doc.selectedImage().size(), QSize(4096, 2048));
    EXPECT_EQ(state.imageSize(), QSizeF(4096, 2048));
    ASSERT_NE(tool(), nullptr);
    // Equal cache keys mean the tool holds the very image the document opened, not a copy of it.
    EXPECT_EQ(tool()->originalImage().cacheKey(), doc.selectedImage().cacheKey()) << "the tool took the opened picture";

    // An edit as any tool makes it, then the tool's undo (where the tool has one): one step back
    // through the document.
    const QStringList commands = observedToolNotifications(tool()->kind());
    QImage edited = doc.selectedImage().copy();
    edited.fill(blue);
    // Tools without an undo notification stop here, after the opening checks.
    if (!commands.contains(N::undo)) return;
    doc.apply(edited);
    // The step count after the edit is what undo must bring down by one.
    const int stepsAfterEdit = state.imagesCount();
    // Spies are made after apply so they count only what undo emits.
    QSignalSpy steps(&doc, &EditorDocument::undoStepsChanged);
    QSignalSpy shown(&doc, &EditorDocument::imageChanged);
    post(N::undo);
    waitIdle();
    ASSERT_GE(steps.count(), 1);
    // The last signal's first argument is the new step count.
    EXPECT_EQ(steps.last().first().toInt(), stepsAfterEdit - 1);
    EXPECT_GE(shown.count(), 1);
    // The edit was blue over red, so one step back shows red again.
    EXPECT_TRUE(near(centre(state.currentImage()), red));

    // Erase: back to the opened picture, alone in the history.
    ASSERT_TRUE(commands.contains(N::erase));
    doc.apply(edited);
    // Cleared so only erase's own image changes are counted.
    shown.clear();
    post(N::erase);
    waitIdle();
    EXPECT_GE(shown.count(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
    // Erase shows the opened image itself, same cache key, not a copy of it.
    EXPECT_EQ(state.currentImage().cacheKey(), doc.originalImage().cacheKey());
    EXPECT_EQ(opened.count(), 1) << "nothing reopened on the way";
}

INSTANTIATE_TEST_SUITE_P(Tools, DocumentVerbsInEveryTool,
                         ::testing::Values(CategoryOption::annotate, CategoryOption::draw, CategoryOption::filter,
                                           CategoryOption::crop, CategoryOption::frame, CategoryOption::scan),
                         toolName);

// ---- the picture in the window ----

struct FitCase {
    const char* name;
    CategoryOption tool;
    QSize picture;
};

class PictureFit : public HomeEditorTest, public ::testing::WithParamInterface<FitCase> {
protected:
    // Where the tool may put the picture: all of it, but the draw palette's column.
    QRectF room() const {
        QRectF whole(tool()->rect());
        auto* draw = qobject_cast<DrawViewController*>(tool());
        // A docked draw palette takes a column on the right that the picture may not use.
        if (draw && draw->isPaletteDocked()) whole.adjust(0, 0, -DrawViewController::paletteColumn, 0);
        return whole;
    }
    // The shape of what the tool draws: the mock-up in the frame tool, else the picture.
    QSizeF drawnShape() const {
        // The frame tool shows a mock-up around the picture, so its shape, not the picture's, is
        // what must keep its proportions.
        if (tool()->kind() == ToolKind::frame) return QSizeF(tool()->imageView()->image().size());
        return QSizeF(tool()->originalImage().size());
    }
};

// Whatever its shape, the picture shows whole, centred and as large as the editor allows, and
// follows each resize of the window at once (a bigger window, then a smaller one).
TEST_P(PictureFit, TheWholePictureIsFittedAndFollowsEveryResize) {
    const FitCase c = GetParam();
    state.setCategoryOption(c.tool);
    QImage picture(c.picture, QImage::Format_RGB32);
    picture.fill(red);
    pick(picture);
    settle();
    // The sizes go from small to large and back to smaller ones, so the fit is checked on growing
    // and on shrinking.
    for (const QSize window : {QSize(420, 800), QSize(1366, 700), QSize(1920, 1000), QSize(500, 560), QSize(1100, 640)}) {
        home->resize(window);
        QCoreApplication::processEvents();
        ASSERT_NE(tool(), nullptr);
        const QRectF shown = tool()->pictureRect();
        const QRectF area = room();
        const auto text = [](const QRectF& r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                   std::to_string(r.height());
        };
        // Each failure names the window size, the shown rectangle and the room, e.g. "1366x700:
        // x,y wxh in x,y wxh".
        const std::string at = std::to_string(window.width()) + "x" + std::to_string(window.height()) + ": " +
                               text(shown) + " in " + text(area);
        ASSERT_FALSE(shown.isEmpty()) << at;
        // One pixel of slack on each side for rounding; beyond that, part of the picture would be
        // cut.
        EXPECT_TRUE(area.adjusted(-1, -1, 1, 1).contains(shown)) << at << ": nothing cut";
        // Within the pixel or two that whole-pixel view frames round away.
        EXPECT_TRUE(std::abs(shown.width() - area.width()) <= 2 || std::abs(shown.height() - area.height()) <= 2)
            << at << ": as large as the room allows";
        // Centred within one pixel on both axes.
        EXPECT_NEAR(shown.center().x(), area.center().x(), 1.0) << at;
        EXPECT_NEAR(shown.center().y(), area.center().y(), 1.0) << at;
        const QSizeF shape = drawnShape();
        // Width over height must match the drawn shape within 0.02: a 1100×500 picture must show
        // at about 2.2.
        EXPECT_NEAR(shown.width() / shown.height(), shape.width() / shape.height(), 0.02) << at << ": not stretched";
    }
}

// Six tools, each with a tall and a wide picture: twelve cases, named by their name field.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureFit,
    ::testing::Values(FitCase{"markup_tall", CategoryOption::annotate, {600, 1300}},
                      FitCase{"markup_wide", CategoryOption::annotate, {1100, 500}},
                      FitCase{"draw_tall", CategoryOption::draw, {600, 1300}},
                      FitCase{"draw_wide", CategoryOption::draw, {1100, 500}},
                      FitCase{"filter_tall", CategoryOption::filter, {600, 1300}},
                      FitCase{"filter_wide", CategoryOption::filter, {1100, 500}},
                      FitCase{"crop_tall", CategoryOption::crop, {600, 1300}},
                      FitCase{"crop_wide", CategoryOption::crop, {1100, 500}},
                      FitCase{"frame_tall", CategoryOption::frame, {600, 1300}},
                      FitCase{"frame_wide", CategoryOption::frame, {1100, 500}},
                      FitCase{"scan_tall", CategoryOption::scan, {600, 1300}},
                      FitCase{"scan_wide", CategoryOption::scan, {1100, 500}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BarCase {
    const char* name;
    CategoryOption tool;
    int tiles;
    bool scrolls;  // a row that may outgrow the window
};

class BarCaptions : public HomeEditorTest, public ::testing::WithParamInterface<BarCase> {
protected:
    // Tiles are recognised by type only, so a new kind of tile widget must be added here to be
    // counted.
    static bool isTile(QWidget* w) {
        return qobject_cast<FilterBarItem*>(w) || qobject_cast<CropItemView*>(w) ||
               qobject_cast<FrameBarItem*>(w) || qobject_cast<OptionTileView*>(w);
    }

    // Each arrow shows exactly where the row can scroll: never back at the start, never forward at the end,
    // none while the row fits.
    static void expectArrowsWhereTheyScroll(OptionStrip* strip, const std::string& at) {
        QScrollBar* scroll = strip->scrollArea()->horizontalScrollBar();
        // The row overflows exactly when its scroll bar has a range, e.g. 0..300, rather than
        // 0..0.
        const bool overflows = scroll->maximum() > scroll->minimum();
        EXPECT_EQ(strip->overflows(), overflows) << at;
        // Checks the start, the end and the halfway value, e.g. 150 for a range of 0..300.
        const int middle = (scroll->minimum() + scroll->maximum()) / 2;
        for (const int value : {scroll->minimum(), middle, scroll->maximum()}) {
            scroll->setValue(value);
            QCoreApplication::processEvents();
            const std::string where = at + " scrolled to " + std::to_string(value) + " of " +
                                      std::to_string(scroll->maximum());
            EXPECT_EQ(strip->backArrow()->isVisible(), value > scroll->minimum()) << where;
            EXPECT_EQ(strip->forwardArrow()->isVisible(), value < scroll->maximum()) << where;
        }
        // Scrolled back to the start so later checks find the row as a fresh window shows it.
        scroll->setValue(scroll->minimum());
    }

    // The whole tile can be brought into view, its caption whole: it has all the room it asks for.
    static void expectWhole(QWidget* tile, QWidget* bar, const std::string& at) {
        const std::string name = at + " " + tile->toolTip().toStdString();
        // The tile must get at least the width it asks for, and at least the width of its name,
        // which is its tooltip text.
        EXPECT_GE(tile->width(), tile->sizeHint().width()) << name;
        EXPECT_GE(tile->width(), tile->fontMetrics().horizontalAdvance(tile->toolTip()))
            << name << ": caption cut";
        QWidget* room = bar;
        // Walks up to the first QScrollArea between tile and bar and scrolls the tile into view
        // with no margin; the room is then that area's viewport, otherwise the bar.
        for (QWidget* up = tile->parentWidget(); up && up != bar; up = up->parentWidget()) {
            if (auto* scroller = qobject_cast<QScrollArea*>(up)) {
                scroller->ensureWidgetVisible(tile, 0, 0);
                QCoreApplication::processEvents();
                room = scroller->viewport();
                break;
            }
        }
        // The tile's rectangle in the room's coordinates.
        const QRect inRoom(tile->mapTo(room, QPoint(0, 0)), tile->size());
        EXPECT_TRUE(room->rect().contains(inRoom)) << name << ": " << inRoom.left() << ".." << inRoom.right()
                                                   << " in a room " << room->width() << " wide";
    }
};

// Every tile of the bottom bar shows whole, its name included, at any window size from the narrowest,
// and names itself in a tooltip; a row too long for the window scrolls, with arrows only where it can.
TEST_P(BarCaptions, EveryTileShowsWholeWithItsNameAndATooltip) {
    const BarCase c = GetParam();
    state.setCategoryOption(c.tool);
    QImage picture(1100, 500, QImage::Format_RGB32);
    picture.fill(blue);
    pick(picture);
    settle();
    // 400 wide is the narrowest window tried; each size is also a change from the one before.
    for (const QSize window : {QSize(420, 800), QSize(1366, 700), QSize(800, 520), QSize(400, 700),
                               QSize(600, 700), QSize(800, 700)}) {
        home->resize(window);
        QCoreApplication::processEvents();
        // Events, then scheduled work, then events again: layout, then what it scheduled, then the
        // layout that work caused.
        scheduler.runPending();
        QCoreApplication::processEvents();
        const std::string at = std::to_string(window.width()) + "x" + std::to_string(window.height());
        QWidget* bar = home->toolBottomBar();
        ASSERT_NE(bar, nullptr);
        int tiles = 0;
        // findChildren searches all descendants, so tiles nested inside scroll areas are found
        // too.
        for (QWidget* tile : bar->findChildren<QWidget*>()) {
            if (!isTile(tile)) continue;
            ++tiles;
            EXPECT_FALSE(tile->toolTip().isEmpty());
            const QRect inBar(tile->mapTo(bar, QPoint(0, 0)), tile->size());
            EXPECT_GE(inBar.top(), 0);
            EXPECT_LE(inBar.bottom(), bar->height() - 1) << tile->toolTip().toStdString();
            // Nor cut by the scroller it stands in.
            for (QWidget* up = tile->parentWidget(); up && up != bar; up = up->parentWidget()) {
                if (auto* scroller = qobject_cast<QAbstractScrollArea*>(up)) {
                    const QRect inView(tile->mapTo(scroller->viewport(), QPoint(0, 0)), tile->size());
                    EXPECT_GE(inView.top(), 0);
                    EXPECT_LE(inView.bottom(), scroller->viewport()->height() - 1) << tile->toolTip().toStdString();
                }
            }
            expectWhole(tile, bar, at);
        }
        // The tile count shows that none is missing or hidden from the search.
        EXPECT_EQ(tiles, c.tiles);
        const QList<OptionStrip*> strips = bar->findChildren<OptionStrip*>();
        // Only bars with a row that may scroll hold an OptionStrip, and then exactly one.
        EXPECT_EQ(strips.size(), c.scrolls ? 1 : 0);
        for (OptionStrip* strip : strips) expectArrowsWhereTheyScroll(strip, at);
    }
}

// Tile counts per tool: 11 filters, 11 crops, 5 frames, 8 markups, and 1 tile in scan with no
// scrolling row.
INSTANTIATE_TEST_SUITE_P(Bars, BarCaptions,
                         ::testing::Values(BarCase{"filter", CategoryOption::filter, 11, true},
                                           BarCase{"crop", CategoryOption::crop, 11, true},
                                           BarCase{"frame", CategoryOption::frame, 5, true},
                                           BarCase{"markup", CategoryOption::annotate, 8, true},
                                           BarCase{"scan", CategoryOption::scan, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tab walks the markup tool's controls; each one shows it has the focus (a ring, or the style's own
// frame for a standard control), and Space presses it.
TEST_F(HomeEditorTest, TabShowsTheFocusOnEveryControlOfTheMarkupTool) {
    QImage picture(1100, 500, QImage::Format_RGB32);
    picture.fill(blue);
    pick(picture);
    settle();
    home->resize(1366, 700);
    home->activateWindow();
    // Keyboard focus only moves within an active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(home.get()));
    QSet<QWidget*> visited;
    int tiles = 0;
    // 40 presses are a bound on a focus chain that cycles; controls already seen are skipped.
    for (int step = 0; step < 40; ++step) {
        // Tab is sent to whichever widget has the focus, or to the home screen before anything has
        // it.
        QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : home.get();
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (visited.contains(focused)) continue;
        visited.insert(focused);
        // These standard controls show focus with the style's own frame, so they need no
        // FocusRing.
        const bool standard = qobject_cast<QLineEdit*>(focused) || qobject_cast<QPlainTextEdit*>(focused) ||
                              qobject_cast<QPushButton*>(focused) || qobject_cast<QToolButton*>(focused) ||
                              qobject_cast<QAbstractSlider*>(focused);
        quaystone::FocusRing* ring = quaystone::FocusRing::of(focused);
        EXPECT_TRUE(standard || (ring && ring->isVisible())) << focused->metaObject()->className();
        if (auto* tile = qobject_cast<MarkupOptionItemView*>(focused)) {
            ++tiles;
            // Space on a tile must select its markup option.
            QTest::keyClick(tile, Qt::Key_Space);
            EXPECT_EQ(state.annotateOption(), tile->option());
        }
    }
    // All eight markup tiles must be in the Tab chain.
    EXPECT_EQ(tiles, 8) << "every markup tile is reached";
    // The colour well must be in the Tab chain too.
    EXPECT_TRUE(std::any_of(visited.begin(), visited.end(), [](QWidget* w) { return qobject_cast<ColorWell*>(w); }));
}

TEST_F(HomeEditorTest, AHandOffPickedUpOnActivationReplacesThePhotoInTheMarkupTool) {
    pick(solid(red));
    settle();
    ASSERT_NE(markup(), nullptr);
    // Searching for a word marks it as one history step, giving two entries.
    post(N::markupByText, {{N::searchTextKey, "secret"}});
    scheduler.runPending();
    waitIdle();
    ASSERT_EQ(state.history().count(), 2);  // the picture, then the search as one step

    handOff(solid(blue));
    settle();
    // The photo has a step of its own: the user is asked first, and takes the new one.
    ASSERT_NE(home->intake().replaceAlert(), nullptr);
    expectEverywhere(red);
    home->intake().replaceAlert()->confirmButton()->click();
    settle();
    expectEverywhere(blue);
    // After confirming, the history holds only the new picture, so undo cannot reach the old
    // photo.
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(state.history().count(), 1);

    // Saving publishes the current image, which must be the handed-off blue one.
    post(N::save);
    waitIdle();
    ASSERT_EQ(share.images.size(), 1);
    EXPECT_TRUE(near(centre(share.images.front()), blue));
}

TEST_F(HomeEditorTest, AHandOffWhileAnotherToolIsOpenStartsOneHistoryInTheMarkupTool) {
    // Crop is open with no edit when the hand-off arrives, so the switch below happens without a
    // question.
    state.setCategoryOption(CategoryOption::crop);
    pick(solid(red));
    settle();
    handOff(solid(blue));
    // The hand-off switches to markup before settle, as soon as the picture is taken.
    EXPECT_EQ(state.categoryOption(), CategoryOption::annotate);
    settle();
    expectEverywhere(blue);
    EXPECT_EQ(state.history().count(), 1);
}

// ---- the recognised boxes are an overlay ----

class BoxesOverlay : public HomeEditorTest {
protected:
    void SetUp() override {
        HomeEditorTest::SetUp();
        // twoLineImage gives the recogniser words to box; the history starts with this one
        // picture.
        pick(testsupport::twoLineImage());
        settle();
        ASSERT_NE(markup(), nullptr);
        ASSERT_EQ(state.history().count(), 1);
        home->activateWindow();
        // The Ctrl+B shortcut only reaches an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(home.get()));
        // Ctrl+B raises the recognised boxes; the set-up then requires them shown.
        QTest::keyClick(home->editorHost(), Qt::Key_B, Qt::ControlModifier);
        waitIdle();
        QCoreApplication::processEvents();
        scheduler.runPending();
        ASSERT_TRUE(state.showBoundingBox());
    }
    // Reads the view's own image, which carries the overlay, unlike shownImage.
    QColor viewPixel(QPoint p) const { return markup()->imageView()->image().pixelColor(p); }
};

TEST_F(BoxesOverlay, AreDrawnOverTheViewOnlyNeverIntoTheHistoryAMarkupOrAShare) {
    EXPECT_EQ(state.history().count(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
    // The view differs from the text grey at the box because a box is drawn there, while
    // shownImage stays clean.
    EXPECT_FALSE(near(viewPixel(secretBox.center()), wordGrey, 6)) << "the view shows the boxes";
    EXPECT_TRUE(near(markup()->shownImage().pixelColor(secretBox.center()), wordGrey, 6));

    post(N::markupByText, {{N::searchTextKey, "number"}});
    scheduler.runPending();
    waitIdle();
    ASSERT_EQ(state.history().count(), 2);
    // The new entry made while boxes are shown still has the plain word grey there, within JPEG
    // slack of 12.
    EXPECT_TRUE(near(state.history().newest().pixelColor(secretBox.center()), wordGrey, 12))
        << "an unmarked word in the new entry has no box drawn on it";
    EXPECT_FALSE(near(viewPixel(secretBox.center()), wordGrey, 6)) << "the view still shows the boxes";

    post(N::save);
    waitIdle();
    ASSERT_EQ(share.images.size(), 1);
    // The shared image carries no boxes either.
    EXPECT_TRUE(near(share.images.front().pixelColor(secretBox.center()), wordGrey, 6));

    // A second Ctrl+B hides the boxes; the view then shows the plain word again.
    QTest::keyClick(home->editorHost(), Qt::Key_B, Qt::ControlModifier);
    waitIdle();
    EXPECT_FALSE(state.showBoundingBox());
    EXPECT_EQ(state.history().count(), 2) << "hiding the boxes takes no entry away";
    EXPECT_TRUE(near(viewPixel(secretBox.center()), wordGrey, 6));
}

TEST_F(BoxesOverlay, AreLoweredWhenTheToolLeavesAndNoCropOrFilterLosesThePhoto) {
    state.setCategoryOption(CategoryOption::crop);
    settle();
    // Entering crop lowers the boxes.
    EXPECT_FALSE(state.showBoundingBox());
    state.setShowBoundingBox(true);  // even raised again inside the tool
    state.setCropOption(CropOption::oneOne);
    post(N::crop);
    // Cropping lowers them again after they were raised inside the tool; the history stays one
    // entry and the word keeps its plain grey.
    EXPECT_FALSE(state.showBoundingBox());
    EXPECT_EQ(state.history().count(), 1);
    EXPECT_TRUE(near(state.history().newest().pixelColor(secretBox.center()), wordGrey, 12));

    state.setCategoryOption(CategoryOption::filter);
    settle();
    state.setShowBoundingBox(true);
    state.setFilterOption(FilterOption::mono);
    // The filter likewise leaves one history entry and lowers the boxes.
    post(N::filter);
    EXPECT_EQ(state.history().count(), 1);
    EXPECT_FALSE(state.showBoundingBox());
}

// ---- every host is told it leaves the screen ----

class LeavingTool : public HomeEditorTest, public ::testing::WithParamInterface<CategoryOption> {};

TEST_P(LeavingTool, IsToldBeforeItGoes) {
    state.setCategoryOption(GetParam());
    pick(solid(red));
    settle();
    // QPointer turns null once the object is deleted, so the checks below show whether the tool
    // still exists.
    QPointer<ToolController> leaving = tool();
    ASSERT_TRUE(leaving);
    EXPECT_FALSE(leaving->hasDisappeared());
    // Always switches to a different tool: crop when leaving draw, draw otherwise.
    state.setCategoryOption(GetParam() == CategoryOption::draw ? CategoryOption::crop : CategoryOption::draw);
    // Still alive right after the switch, because deletion waits for a later turn of the event
    // loop; it must already have been told it disappeared.
    ASSERT_TRUE(leaving);  // deleted on a later turn
    EXPECT_TRUE(leaving->hasDisappeared());
}

INSTANTIATE_TEST_SUITE_P(Tools, LeavingTool,
                         ::testing::Values(CategoryOption::annotate, CategoryOption::draw, CategoryOption::filter,
                                           CategoryOption::crop, CategoryOption::frame, CategoryOption::scan),
                         toolName);

TEST_F(HomeEditorTest, TheMarkupToolDropsItsQueuedWorkWhenItLeaves) {
    pick(testsupport::twoLineImage());
    settle();
    QPointer<MarkupViewController> leaving = markup();
    // Background rendering queues the markups on a worker, so work is still pending when the tool
    // leaves.
    leaving->setRendersInBackground(true);
    post(N::markupByText, {{N::searchTextKey, "secret"}});  // drawn on a worker, queued behind each other
    // Work must be pending at this point, or the test would prove nothing.
    ASSERT_FALSE(leaving->isIdle());
    state.setCategoryOption(CategoryOption::scan);
    // Idle straight after leaving: the queued work was dropped, not finished.
    EXPECT_TRUE(leaving->isIdle());
    // Waits and processes events so any late result would have had time to land in the history.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(state.history().count(), 1) << "no markup of the old tool lands after it left";
}

}  // namespace
