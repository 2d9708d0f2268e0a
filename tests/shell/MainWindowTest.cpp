/*
 * Tests the real main window on its home screen against a manual scheduler, a fake text recogniser
 * that finds nothing, and test services. The fixture marks the app onboarded, builds and shows the
 * window, swaps its `quit` for a counter, runs the pending scheduled work, and records the undo
 * and save notifications in `posted`. The tests send real key, drag, drop and wheel events.
 * Because pictures are decoded on worker threads, tests then "settle" by advancing the scheduler,
 * running its pending jobs and processing Qt events, looping until a condition holds or a deadline
 * passes. Static hooks such as `ImagePicker::chooseFile` and `ShareSheet::chooseSavePath` are
 * stubbed per test and reset afterwards.
 */
#include "platform/ImageAnalyzer.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "platform/WholeWindowTitle.h"
#include "platform/ZoomableImageView.h"
#include "shell/ContentView.h"
#include "shell/DropHighlight.h"
#include "shell/HomeView.h"
#include "shell/ImagePicker.h"
#include "shell/MainWindow.h"
#include "shell/settings/SettingsView.h"
#include "components/NavigationStack.h"
#include "support/FakeTextRecognizer.h"
#include "support/TestPaths.h"
#include "support/TestServices.h"
#include "shell/AppActionManager.h"
#include "shell/MessagePopup.h"
#include "tools/ConfirmationAlert.h"
#include "tools/DrawViewController.h"
#include "platform/PencilCanvas.h"
#include "platform/ShareSheet.h"
#include "tools/DeleteButton.h"
#include "tools/EraseView.h"
#include "tools/IconButton.h"
#include "tools/ToolCommands.h"
#include "tools/TopView.h"
#include "tools/UndoView.h"

#include <QClipboard>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace lumaveil;

// RGB32 stores each pixel without alpha, so `pixelColor` returns exactly the fill colour, and
// comparisons with `QColor(Qt::red)` and the like hold.
QImage solid(QColor colour, int w = 40, int h = 30) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The real window on the home screen (onboarded), its text tools on a recogniser that finds nothing.
class MainWindowTest : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        // Clears the shared system clipboard so an image left by an earlier test cannot be pasted
        // by this one.
        QGuiApplication::clipboard()->clear();
        // Forces the image analyser to report support, so the text tools appear on any platform;
        // TearDown resets it to `nullopt`.
        platform::ImageAnalyzer::setSupportedForTesting(true);
        // Set before the window is built, so the window opens on the home screen rather than
        // onboarding.
        defaults->set(QStringLiteral("onboarded"), true);
        window = std::make_unique<MainWindow>(state, recognizer, services.get());
        // Quitting bumps a counter instead of ending the test process.
        window->quit = [this] { ++quits; };
        window->resize(900, 700);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Runs the work that construction and showing queued on the manual scheduler; without it,
        // that work would wait for the first `settle()`.
        scheduler.runPending();
        auto& center = services.notifications;
        // Records each notification name in the order it is posted; the Ctrl+S/Ctrl+Z test
        // compares that order.
        for (const QString& name : {ToolNotification::undo, ToolNotification::save})
            center.addObserver(&observer, name,
                               [this, name](const platform::Notification&) { posted << name; });
    }
    void TearDown() override {
        // The observer is removed before the window and its services go, and the static picker
        // hook is cleared so the next test does not inherit the stub.
        services.notifications.removeObserver(&observer);
        window.reset();
        ImagePicker::chooseFile = nullptr;
        platform::ImageAnalyzer::setSupportedForTesting(std::nullopt);
        QGuiApplication::clipboard()->clear();
        TestPaths::TearDown();
    }

    // Sends the enter and drop events directly; the enter must be accepted, because Qt delivers a
    // drop only after an accepted enter.
    void drop(QMimeData* data) {
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(100, 100), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &dropped);
        EXPECT_TRUE(dropped.isAccepted());
    }
    // Settles the deep link's delayed check and the intake's hand-back.
    void settle() {
        // One second of scheduler time covers the delayed check; running pending jobs and then
        // processing events delivers what workers handed back.
        scheduler.advance(1.0);
        scheduler.runPending();
        QCoreApplication::processEvents();
    }
    // Pictures are read and decoded on workers: settles until `arrived` holds (bounded).
    bool settleUntil(const std::function<bool()>& arrived) {
        // `qWaitFor` repeats the settle-and-check until `arrived` is true or 20 s pass, and
        // returns false on timeout, so a stuck test fails instead of hanging.
        return QTest::qWaitFor([&] {
            settle();
            return arrived();
        }, 20000);
    }
    void press(const QKeySequence& keys) {
        QTest::keySequence(window.get(), keys);
        QCoreApplication::processEvents();
    }
    void openPhoto(QColor colour) {
        // Opens the picture straight on the document, skipping the intake and any question about
        // replacing.
        state.document().open(solid(colour));
        settle();
    }
    // (2, 2) lies inside every solid picture, so this reads the selected picture's fill colour.
    QColor selectedColour() const { return state.selectedImage().pixelColor(2, 2); }

    StateManager state;
    testsupport::TestServices services{*defaults, testsupport::TestServices::Reach::library};
    platform::ManualScheduler& scheduler = services.scheduler;
    testsupport::FakeTextRecognizer recognizer;
    std::unique_ptr<MainWindow> window;
    QObject observer;
    QStringList posted;
    int quits = 0;
    // Files written here are deleted with the fixture.
    QTemporaryDir files;
};

TEST_F(MainWindowTest, ADroppedImageFileGoesThroughTheHandOff) {
    const QString path = files.filePath(QStringLiteral("dropped.png"));
    ASSERT_TRUE(solid(Qt::red).save(path));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    drop(&data);
    EXPECT_TRUE(settleUntil([&] { return selectedColour() == QColor(Qt::red); }));
    // A picture that arrives through the hand-off lands in the annotate category.
    EXPECT_EQ(state.categoryOption(), CategoryOption::annotate);
    EXPECT_TRUE(QFileInfo::exists(path));  // the user's file stays where it was
}

TEST_F(MainWindowTest, DroppedImageDataIsTaken) {
    QMimeData data;
    data.setImageData(solid(Qt::blue));
    drop(&data);
    EXPECT_TRUE(settleUntil([&] { return selectedColour() == QColor(Qt::blue); }));
}

TEST_F(MainWindowTest, ADroppedFileThatIsNoImageSaysSoInTheWindow) {
    const QString path = files.filePath(QStringLiteral("notes.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file has an image name but text content, so decoding fails and the error message must
    // name the file.
    file.write("not an image");
    file.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    drop(&data);
    ASSERT_TRUE(settleUntil([&] { return state.showMessagePopup(); }));
    EXPECT_TRUE(state.selectedImage().isNull());
    EXPECT_EQ(state.popupMessage().kind, PopupMessage::Kind::error);
    EXPECT_TRUE(state.popupMessage().text.contains(QStringLiteral("notes.png")));
}

TEST_F(MainWindowTest, CtrlVPastesTheClipboardImageAndLeavesTheClipboardAlone) {
    // The clipboard was cleared in SetUp, so this first paste finds no image.
    press(MainWindow::pasteKeys);
    EXPECT_TRUE(state.selectedImage().isNull());
    EXPECT_TRUE(state.showMessagePopup());  // "no image" is said

    QGuiApplication::clipboard()->setImage(solid(Qt::green));
    press(MainWindow::pasteKeys);
    EXPECT_TRUE(settleUntil([&] { return selectedColour() == QColor(Qt::green); }));
    // Pasting reads the clipboard without emptying it.
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(MainWindowTest, CtrlOAsksThePicker) {
    int asked = 0;
    ImagePicker::chooseFile = [&](QWidget*) {
        ++asked;
        // An empty path means the user cancelled; the test counts only that the picker was asked
        // once.
        return QString();
    };
    press(MainWindow::openKeys);
    EXPECT_EQ(asked, 1);
}

TEST_F(MainWindowTest, CtrlSAndCtrlZAreTheButtonsOfThePictureOnScreen) {
    press(MainWindow::saveKeys);
    press(MainWindow::undoKeys);
    EXPECT_TRUE(posted.isEmpty());  // no picture: no share button, no undo

    openPhoto(Qt::red);
    ASSERT_TRUE(window->content()->home()->topView()->shareButton()->isVisible());
    press(MainWindow::saveKeys);
    press(MainWindow::undoKeys);
    // The order follows the presses: save first, then undo.
    EXPECT_EQ(posted, (QStringList{ToolNotification::save, ToolNotification::undo}));
}

TEST_F(MainWindowTest, TooltipsNameTheShortcuts) {
    openPhoto(Qt::red);
    EXPECT_TRUE(
        window->content()->home()->topView()->shareButton()->toolTip().contains(QStringLiteral("Ctrl+S")));
    // Any undo control in the window will do; the first one found is checked.
    const auto undos = window->findChildren<UndoView*>();
    ASSERT_FALSE(undos.isEmpty());
    EXPECT_TRUE(undos.front()->toolTip().contains(QStringLiteral("Ctrl+Z")));
}

TEST_F(MainWindowTest, EscapeClosesTheSettings) {
    window->content()->openSettings();
    ASSERT_NE(window->content()->settings(), nullptr);
    press(QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(window->content()->settings(), nullptr);
}

// On a page the settings opened (More Apps, a markup's page), Escape goes back one page, as the page's
// back button does; only the first page's Escape closes them.
TEST_F(MainWindowTest, EscapeOnASettingsPageGoesBackOnePage) {
    window->content()->openSettings();
    SettingsView* settings = window->content()->settings();
    ASSERT_NE(settings, nullptr);
    // Two pages pushed over the root page leave the stack at index 2, so each Escape should step
    // back one page: 2 → 1 → 0, and then close.
    quaystone::NavigationStack* stack = settings->navigationStack();
    ASSERT_NE(stack, nullptr);
    stack->push(new QWidget);
    stack->push(new QWidget);
    ASSERT_EQ(stack->currentIndex(), 2);
    press(QKeySequence(Qt::Key_Escape));
    ASSERT_EQ(window->content()->settings(), settings);
    EXPECT_EQ(stack->currentIndex(), 1);
    press(QKeySequence(Qt::Key_Escape));
    ASSERT_EQ(window->content()->settings(), settings);
    EXPECT_EQ(stack->currentIndex(), 0);
    press(QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(window->content()->settings(), nullptr);
}

struct DragCase {
    const char* name;
    // Builds the drag's mime data, using the test's temporary folder for file cases; the caller
    // takes ownership.
    std::function<QMimeData*(const QString& folder)> data;
    bool highlighted;
};

class DragOverTheWindow : public MainWindowTest, public ::testing::WithParamInterface<DragCase> {};

// A drag holding a picture (image data, or a file) shows the drop highlight over the editor area
// while it is over the window, and it goes when the drag leaves or drops; text shows none.
TEST_P(DragOverTheWindow, HighlightsTheEditorAreaOnlyForAPicture) {
    const DragCase& c = GetParam();
    openPhoto(Qt::red);
    QTemporaryDir folder;
    std::unique_ptr<QMimeData> data(c.data(folder.path()));
    // Uses the same mime data twice: first the drag leaves, then it drops. Both ways must hide the
    // highlight.
    for (const bool drops : {false, true}) {
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        // The enter is accepted exactly when the drag holds a picture.
        EXPECT_EQ(enter.isAccepted(), c.highlighted);
        DropHighlight* highlight = window->dropHighlight();
        ASSERT_NE(highlight, nullptr);
        EXPECT_EQ(highlight->isVisible(), c.highlighted);
        if (c.highlighted) {
            HomeView* home = window->content()->home();
            const QRect area = home->editorArea();
            // The highlight covers the home view's editor area, mapped from home coordinates into
            // window coordinates.
            EXPECT_EQ(highlight->geometry(), QRect(home->mapTo(window.get(), area.topLeft()), area.size()));
            EXPECT_FALSE(highlight->grab().isNull());
        }
        if (drops) {
            QDropEvent dropped(QPointF(100, 100), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.get(), &dropped);
        } else {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(window.get(), &leave);
        }
        EXPECT_FALSE(highlight->isVisible()) << (drops ? "after the drop" : "after the drag left");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DragOverTheWindow,
    ::testing::Values(
        DragCase{"ImageData",
                 [](const QString&) {
                     auto* data = new QMimeData;
                     data->setImageData(solid(Qt::green));
                     return data;
                 },
                 true},
        DragCase{"ImageFile",
                 [](const QString& folder) {
                     const QString path = folder + QStringLiteral("/dragged.png");
                     solid(Qt::green).save(path);
                     auto* data = new QMimeData;
                     data->setUrls({QUrl::fromLocalFile(path)});
                     return data;
                 },
                 true},
        DragCase{"TextOnly",
                 [](const QString&) {
                     auto* data = new QMimeData;
                     data->setText(QStringLiteral("not a picture"));
                     return data;
                 },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, CtrlQQuits) {
    press(MainWindow::quitKeys);
    EXPECT_EQ(quits, 1);
}

// An untouched picture quits at once, from the keys and from the window's close button.
TEST_F(MainWindowTest, AnUntouchedPictureQuitsWithoutAsking) {
    openPhoto(Qt::red);
    // The opened picture becomes the history's first step once its text is read; only then is
    // there a baseline with nothing unsaved.
    ASSERT_TRUE(settleUntil([&] { return state.history().count() == 1; }));
    ASSERT_FALSE(window->hasUnsavedWork());
    press(MainWindow::quitKeys);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(window->quitQuestion(), nullptr);
    // `close()` returning true means the close event was accepted without a question.
    EXPECT_TRUE(window->close());
}

enum class QuitWay { keys, closeButton };
// `saveCancelled` clicks the save answer, but the save-path stub returns an empty path, as if the
// save dialog were cancelled.
enum class QuitAnswer { cancel, escape, discard, save, saveCancelled };

// With a markup in the history, or strokes not yet merged, quitting asks first, and each answer does
// what it says: "Save…" writes the picture through the share sheet's Save As and quits once it is
// written, "Discard" quits, "Cancel" and Escape stay with the work where it was.
class QuitWithChanges
    : public MainWindowTest,
      public ::testing::WithParamInterface<std::tuple<QuitWay, QuitAnswer, bool /* strokes rather than a markup */>> {};

TEST_P(QuitWithChanges, AsksAndEachAnswerDoesWhatItSays) {
    const auto [way, answer, strokes] = GetParam();
    openPhoto(Qt::red);
    // The opened picture is the history's first step once its text is read.
    ASSERT_TRUE(settleUntil([&] { return state.history().count() == 1; }));
    ASSERT_FALSE(window->hasUnsavedWork());
    // Strokes are set on the draw canvas without being merged into history; a markup instead adds
    // a history step with `apply`. Both must count as unsaved work.
    if (strokes) {
        state.setCategoryOption(CategoryOption::draw);
        settle();
        auto* draw = window->findChild<DrawViewController*>();
        ASSERT_NE(draw, nullptr);
        platform::PencilDrawing drawing;
        platform::PencilStroke stroke;
        stroke.points = {{QPointF(30, 20)}, {QPointF(36, 26)}};
        drawing.append(stroke);
        draw->canvasView()->setDrawing(drawing);
    } else {
        state.document().apply(solid(Qt::blue));
    }
    ASSERT_TRUE(window->hasUnsavedWork());
    // Step count before quitting, so that answers which do not quit can prove nothing was lost.
    const int steps = state.history().count();

    if (way == QuitWay::keys) {
        press(MainWindow::quitKeys);
    } else {
        // `close()` returns false because the close event is ignored while the question waits.
        EXPECT_FALSE(window->close()) << "the close button waits for the answer";
        EXPECT_TRUE(window->isVisible());
    }
    QMessageBox* question = window->quitQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isVisible());
    EXPECT_EQ(quits, 0);
    // Default and escape being the same button means both Enter and Escape pick Cancel.
    EXPECT_EQ(question->defaultButton(), question->escapeButton()) << "Cancel is the default and Escape's";

    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("kept.png"));
    // Only the save answer gets a real path; every other answer sees an empty path, as from a
    // cancelled dialog.
    platform::ShareSheet::chooseSavePath = [&](QWidget*, const QString&) {
        return answer == QuitAnswer::save ? saved : QString();
    };
    // Finds a question button by its exact text; it returns null when no button matches.
    const auto button = [&](const QString& text) {
        for (QAbstractButton* b : question->buttons())
            if (b->text() == text) return b;
        return static_cast<QAbstractButton*>(nullptr);
    };
    switch (answer) {
        // Cancel clicks the escape button directly, while Escape sends the key to the question.
        case QuitAnswer::cancel: question->escapeButton()->click(); break;
        case QuitAnswer::escape: QTest::keyClick(question, Qt::Key_Escape); break;
        case QuitAnswer::discard: button(MainWindow::discardText)->click(); break;
        case QuitAnswer::save:
        case QuitAnswer::saveCancelled: button(MainWindow::saveAndQuitText)->click(); break;
    }
    QCoreApplication::processEvents();
    if (answer == QuitAnswer::save) {
        // Quitting must wait until the picture is written, so the test polls for the quit before
        // reading the file.
        EXPECT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 20000)) << "quits once the picture is written";
        const QImage written(saved);
        ASSERT_FALSE(written.isNull());
        if (strokes) {
            // The opened picture is solid red, so any non-red pixel is ink from the merged
            // strokes.
            int inked = 0;  // the strokes merged into the written picture
            for (int y = 0; y < written.height(); ++y)
                for (int x = 0; x < written.width(); ++x) inked += written.pixelColor(x, y) != QColor(Qt::red);
            EXPECT_GT(inked, 0);
        } else {
            EXPECT_EQ(written.pixelColor(2, 2), QColor(Qt::blue));
        }
    } else {
        // Gives a wrongful quit 50 ms to show up before the count is checked.
        QTest::qWait(50);
        EXPECT_EQ(quits, answer == QuitAnswer::discard ? 1 : 0);
        EXPECT_EQ(state.history().count(), steps) << "nothing lost";
        EXPECT_TRUE(window->hasUnsavedWork());
    }
    if (answer == QuitAnswer::saveCancelled)
        for (auto* sheet : window->findChildren<platform::ShareSheet*>()) sheet->reject();
    // Resets the static hook so later tests do not get this test's stub.
    platform::ShareSheet::chooseSavePath = nullptr;
}

std::string quitCaseName(const ::testing::TestParamInfo<QuitWithChanges::ParamType>& info) {
    // Indexed by the enum's numeric value, so these arrays must follow the order of `QuitWay` and
    // `QuitAnswer`.
    static const char* ways[] = {"Keys", "CloseButton"};
    static const char* answers[] = {"Cancel", "Escape", "Discard", "Save", "SaveCancelled"};
    const auto& [way, answer, strokes] = info.param;
    return std::string(ways[int(way)]) + answers[int(answer)] + (strokes ? "WithStrokes" : "WithAMarkup");
}

using QuitCase = std::tuple<QuitWay, QuitAnswer, bool>;
// Ten cases rather than the full cross product. The close button is tried with Cancel, Discard and
// Save, and strokes only with Cancel and Save by keys.
const QuitCase quitCases[] = {
    {QuitWay::keys, QuitAnswer::cancel, false},       {QuitWay::keys, QuitAnswer::escape, false},
    {QuitWay::keys, QuitAnswer::discard, false},      {QuitWay::keys, QuitAnswer::save, false},
    {QuitWay::keys, QuitAnswer::saveCancelled, false}, {QuitWay::closeButton, QuitAnswer::cancel, false},
    {QuitWay::closeButton, QuitAnswer::discard, false}, {QuitWay::closeButton, QuitAnswer::save, false},
    {QuitWay::keys, QuitAnswer::cancel, true},        {QuitWay::keys, QuitAnswer::save, true},
};

INSTANTIATE_TEST_SUITE_P(Answers, QuitWithChanges, ::testing::ValuesIn(quitCases), quitCaseName);

TEST_F(MainWindowTest, ZoomKeysAndCtrlWheelStayWithinTheViewsLimits) {
    openPhoto(Qt::red);
    auto* view = window->findChild<platform::ZoomableImageView*>();
    ASSERT_NE(view, nullptr);
    press(QKeySequence(Qt::Key_Plus));
    // One zoom-in on a fresh view must land exactly on `zoomStep`.
    EXPECT_DOUBLE_EQ(view->zoomScale(), MainWindow::zoomStep);
    // Ten more presses run past the limits, so the scale must stop at the view's maximum and then,
    // on the way down, at its minimum.
    for (int i = 0; i < 10; ++i) press(QKeySequence(Qt::Key_Plus));
    EXPECT_DOUBLE_EQ(view->zoomScale(), platform::ZoomableImageView::maximumZoomScale);
    for (int i = 0; i < 10; ++i) press(QKeySequence(Qt::Key_Minus));
    EXPECT_DOUBLE_EQ(view->zoomScale(), platform::ZoomableImageView::minimumZoomScale);

    QWidget* target = view->viewport();
    const QPointF at(10, 10);
    // An angle delta of (0, 120) is one upward wheel notch; with Ctrl held, the test expects it to
    // zoom, landing on `zoomStep` again.
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
    EXPECT_DOUBLE_EQ(view->zoomScale(), MainWindow::zoomStep);
}

struct FitCase {
    const char* name;
    QRect available;
};

class WindowFit : public ::testing::TestWithParam<FitCase> {};

// A panel and a title bar take their share; the window still fits and keeps a usable least size.
TEST_P(WindowFit, TheDefaultSizeFitsTheScreenAndTheMinimumFitsToo) {
    const FitCase c = GetParam();
    // Derives the window size from the area the screen leaves free.
    const QSize size = MainWindow::defaultSize(c.available);
    EXPECT_LE(size.width(), c.available.width()) << c.name;
    EXPECT_LE(size.height(), c.available.height()) << c.name;
    EXPECT_GE(size.width(), MainWindow::minimumWindowSize.width()) << c.name;
    EXPECT_GE(size.height(), MainWindow::minimumWindowSize.height()) << c.name;
    // The least size plus a 40-pixel title bar must fit: for the scaled Full HD case, the minimum
    // height plus 40 must be at most 693.
    EXPECT_LE(MainWindow::minimumWindowSize.height() + 40, c.available.height())
        << c.name;  // with a title bar
}

// Each available rect is the screen minus a top panel; for example, 768 − 32 leaves 736 on the
// laptop.
INSTANTIATE_TEST_SUITE_P(Screens, WindowFit,
                         ::testing::Values(FitCase{"Laptop1366x768", QRect(0, 32, 1366, 736)},
                                           FitCase{"FullHdAtScale1_5", QRect(0, 27, 1280, 693)},
                                           FitCase{"FullHd", QRect(0, 32, 1920, 1048)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TheWindowResizesItsEditorArea) {
    openPhoto(Qt::red);
    QWidget* host = window->content()->home()->editorHost();
    ASSERT_NE(host, nullptr);
    const int before = host->height();
    window->resize(900, 600);
    QCoreApplication::processEvents();
    // Taking 100 from the window's height takes exactly 100 from the editor host, so the host
    // absorbs the whole change.
    EXPECT_EQ(host->height(), before - 100);
    // The tools size their image from the published editor height: it follows.
    EXPECT_EQ(state.imageHeight(), host->height());
}

// ---- a new picture over one with changes ----

enum class Arrival { paste, dropData, pickFile };
enum class Answer { keep, replace };

struct ReplaceCase {
    const char* name;
    Arrival arrival;
    Answer answer;
};

class ReplaceEdited : public MainWindowTest, public ::testing::WithParamInterface<ReplaceCase> {
protected:
    // Brings a new picture by one of three routes: the clipboard and paste keys, a drop of image
    // data, or a stubbed picker returning a saved file.
    void arrive(Arrival arrival, QColor colour) {
        if (arrival == Arrival::paste) {
            QGuiApplication::clipboard()->setImage(solid(colour));
            press(MainWindow::pasteKeys);
        } else if (arrival == Arrival::dropData) {
            QMimeData data;
            data.setImageData(solid(colour));
            drop(&data);
        } else {
            const QString path = files.filePath(QStringLiteral("picked.png"));
            ASSERT_TRUE(solid(colour).save(path));
            ImagePicker::chooseFile = [path](QWidget*) { return path; };
            press(MainWindow::openKeys);
        }
    }
    ImageIntake& intake() { return window->content()->home()->intake(); }
    // Edits the open picture: two steps over the entry the markup tool makes once it has read the text.
    void edit() {
        // Waits for the single entry the markup tool makes, then adds two more, giving 3 undo
        // steps.
        ASSERT_TRUE(settleUntil([&] { return state.document().undoSteps() == 1; }));
        state.document().apply(solid(Qt::yellow));
        state.document().apply(solid(Qt::cyan));
        settle();
        ASSERT_EQ(state.document().undoSteps(), 3);
    }
    // Reads the current, edited image, unlike `selectedColour`, which reads the selected picture.
    QColor shownColour() const { return state.currentImage().pixelColor(2, 2); }
};

TEST_P(ReplaceEdited, AsksFirstAndKeepsOrReplacesAsAnswered) {
    const ReplaceCase c = GetParam();
    openPhoto(Qt::red);
    edit();
    const int steps = state.document().undoSteps();
    // `pictureDone`'s first argument tells whether the arriving picture replaced the open one.
    QSignalSpy done(&intake(), &ImageIntake::pictureDone);

    arrive(c.arrival, Qt::green);
    // The question appears only after the new picture is decoded, so the test settles until the
    // alert exists.
    ASSERT_TRUE(settleUntil([&] { return intake().replaceAlert() != nullptr; }));
    ConfirmationAlert* alert = intake().replaceAlert();
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(shownColour(), QColor(Qt::cyan)) << "nothing replaced before the answer";
    EXPECT_EQ(state.document().undoSteps(), steps);

    (c.answer == Answer::replace ? alert->confirmButton() : alert->cancelButton())->click();
    settle();
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done.first().at(0).toBool(), c.answer == Answer::replace);
    if (c.answer == Answer::replace) {
        EXPECT_EQ(state.selectedImage().pixelColor(2, 2), QColor(Qt::green));
        // A replaced picture starts a fresh history with at most one step.
        EXPECT_LE(state.document().undoSteps(), 1) << "the new picture's history starts over";
    } else {
        EXPECT_EQ(shownColour(), QColor(Qt::cyan));
        EXPECT_EQ(state.document().undoSteps(), steps) << "the history is kept whole";
    }
    // The alert is dismissed after either answer.
    EXPECT_TRUE(settleUntil([&] { return intake().replaceAlert() == nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceEdited,
    ::testing::Values(ReplaceCase{"PasteKept", Arrival::paste, Answer::keep},
                      ReplaceCase{"PasteReplaced", Arrival::paste, Answer::replace},
                      ReplaceCase{"DroppedDataKept", Arrival::dropData, Answer::keep},
                      ReplaceCase{"PickedFileReplaced", Arrival::pickFile, Answer::replace}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AnUntouchedPictureIsReplacedAtOnce) {
    openPhoto(Qt::red);
    // At most one step means nothing has been edited, so a new picture replaces this one without
    // asking.
    ASSERT_LE(state.document().undoSteps(), 1);
    QGuiApplication::clipboard()->setImage(solid(Qt::green));
    press(MainWindow::pasteKeys);
    EXPECT_TRUE(settleUntil([&] { return selectedColour() == QColor(Qt::green); }));
    EXPECT_EQ(window->content()->home()->intake().replaceAlert(), nullptr);
}

// A second picture arriving while the question is open: the answer is about the last one.
TEST_F(MainWindowTest, ANewerPictureTakesOverTheOpenQuestion) {
    openPhoto(Qt::red);
    ASSERT_TRUE(settleUntil([&] { return state.document().undoSteps() == 1; }));
    state.document().apply(solid(Qt::yellow));
    state.document().apply(solid(Qt::cyan));
    ImageIntake& intake = window->content()->home()->intake();
    QGuiApplication::clipboard()->setImage(solid(Qt::green));
    press(MainWindow::pasteKeys);
    ASSERT_TRUE(settleUntil([&] { return intake.replaceAlert() != nullptr; }));
    ConfirmationAlert* first = intake.replaceAlert();
    // The question blocks the window's keys; a picture handed over meanwhile still arrives.
    QGuiApplication::clipboard()->setImage(solid(Qt::blue));
    // The open question blocks the window's keys, so the paste is called directly.
    window->paste();
    // Waits until the second picture has finished decoding before checking the question.
    ASSERT_TRUE(settleUntil([&] { return !intake.decoding(); }));
    // The second arrival reuses the open question instead of stacking a second one.
    EXPECT_EQ(intake.replaceAlert(), first) << "one question at a time";
    first->confirmButton()->click();
    // Confirming replaces with the newest arrival, blue, not the green picture that raised the
    // question.
    EXPECT_TRUE(settleUntil([&] { return selectedColour() == QColor(Qt::blue); }));
}

// ---- titles ----

TEST_F(MainWindowTest, TheWindowTitleNamesTheOpenPicturesFile) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumaveil"));

    const QString path = files.filePath(QStringLiteral("holiday.png"));
    ASSERT_TRUE(solid(Qt::red).save(path));
    ImagePicker::chooseFile = [path](QWidget*) { return path; };
    press(MainWindow::openKeys);
    ASSERT_TRUE(settleUntil([&] { return selectedColour() == QColor(Qt::red); }));
    // A picked file's title is its file name, a dash, and then the app's name.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("holiday.png \u2014 Lumaveil"));

    // A file dropped from the file manager keeps its own name through the hand-off.
    const QString dropped = files.filePath(QStringLiteral("receipt scan.jpg"));
    // Saved as PNG under a `.jpg` name: the title uses the dropped file's name whatever its
    // format.
    ASSERT_TRUE(solid(Qt::blue).save(dropped, "PNG"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    drop(&data);
    ASSERT_TRUE(settleUntil([&] { return selectedColour() == QColor(Qt::blue); }));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("receipt scan.jpg \u2014 Lumaveil"));

    // A pasted picture has no file; a closed one no picture.
    QGuiApplication::clipboard()->setImage(solid(Qt::green));
    press(MainWindow::pasteKeys);
    ASSERT_TRUE(settleUntil([&] { return selectedColour() == QColor(Qt::green); }));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumaveil"));
    openPhoto(Qt::red);
    // Opening a null image closes the picture, and the title goes back to the app's name alone.
    state.document().open(QImage());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumaveil"));
}

// The title bar adds the app's name to a title that does not end with it. A dialog's own title is one
// short one without the name; the share sheets' title names the app and is shown whole. Either way the
// name shows once.
TEST_F(MainWindowTest, EveryDialogShowsTheAppsNameOnce) {
    // Collects every visible top-level dialog, wherever it is parented.
    const auto dialogs = [] {
        QList<QDialog*> open;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) open << dialog;
        return open;
    };
    // Rejects each open dialog, then gives the main window focus back, so the next case's keys and
    // clicks reach it.
    const auto closeAll = [&] {
        for (QDialog* dialog : dialogs()) dialog->reject();
        settle();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    };
    struct Case {
        const char* name;
        std::function<void()> open;
        bool namesTheApp;
    };
    // Delete, erase and replace open confirmations with short titles of their own; the two share
    // sheets carry a title that names the app.
    const QList<Case> cases = {
        {"delete", [&] { window->content()->home()->topView()->deleteButton()->click(); }, false},
        {"erase", [&] { window->findChild<EraseView*>()->click(); }, false},
        {"share picture", [&] { AppActionManager::shareImage(state.currentImage(), services.notifications); }, true},
        {"share app", [&] { AppActionManager::shareApp(QUrl(QStringLiteral("https://lumaveil.example.org"))); }, true},
        {"replace",
         [&] {
             // Two edits make the open picture edited, so the paste must raise the replace
             // question.
             state.document().apply(solid(Qt::yellow));
             state.document().apply(solid(Qt::cyan));
             QGuiApplication::clipboard()->setImage(solid(Qt::green));
             press(MainWindow::pasteKeys);
             settleUntil([&] { return !dialogs().isEmpty(); });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh red picture first, so the buttons that need a picture exist.
        openPhoto(Qt::red);
        c.open();
        settle();
        const QList<QDialog*> shown = dialogs();
        ASSERT_EQ(shown.size(), 1);
        const QString title = shown.first()->windowTitle();
        EXPECT_FALSE(title.isEmpty());
        // `isWhole` tells whether the title bar shows the dialog's title as it stands, without
        // adding the app's name.
        EXPECT_EQ(platform::WholeWindowTitle::isWhole(*shown.first()), c.namesTheApp);
        if (c.namesTheApp) {
            EXPECT_EQ(title, QStringLiteral("Lumaveil - Redact & Highlight"));
        } else {
            EXPECT_LE(title.size(), 16) << title.toStdString();
            EXPECT_FALSE(title.contains(QStringLiteral("Lumaveil"))) << title.toStdString();
        }
        closeAll();
    }
}

// ---- a message raised at start ----

using StartMessage = testsupport::TestPaths;

TEST_F(StartMessage, WaitsForTheWindowAndShowsItsFullTime) {
    // This test builds its own services and window, because the message must be raised before the
    // window is shown.
    testsupport::TestServices services{*defaults, testsupport::TestServices::Reach::library};
    defaults->set(QStringLiteral("onboarded"), true);
    StateManager state;
    testsupport::FakeTextRecognizer recognizer;
    MainWindow window(state, recognizer, services.get());
    // Raised before the window is shown, so the popup has nowhere to appear yet.
    window.showProblem(QStringLiteral("Cannot open \u201cbroken.png\u201d: not a readable image"));
    // The start is slow to bring the window up: the clock runs meanwhile.
    services.scheduler.advance(5);
    EXPECT_TRUE(state.showMessagePopup());

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    MessagePopup* popup = window.content()->messagePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->label()->text().contains(QStringLiteral("broken.png")));
    // Just under `autoHideSeconds` after showing, the popup is still up; the next 0.01 s hides it.
    // That proves the full time counts from when the popup was shown.
    services.scheduler.advance(MessagePopup::autoHideSeconds - 0.01);
    EXPECT_TRUE(state.showMessagePopup());
    EXPECT_TRUE(popup->isVisible());
    services.scheduler.advance(0.01);
    EXPECT_FALSE(state.showMessagePopup());
    EXPECT_FALSE(popup->isVisible());
}

}  // namespace
