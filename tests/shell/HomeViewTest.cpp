/*
 * Drives a HomeView built on a StateManager, a FakeTextRecognizer and TestServices whose
 * ManualScheduler moves only when a case calls runPending or advance, so every delayed step is
 * released on purpose. Cases change the view through the state (opening documents, setting
 * categories), through mouse clicks, through notifications posted on the services' centre, and
 * through the view's image intake. They then check which parts the view holds (card, category bar,
 * editor host, tool bars, decoding indicator) and what the state and preferences record. Before
 * each case the fixture shows the view and drains pending work. It tears the view down before the
 * review handler is cleared and the paths are undone. DecodingSpinner reuses the same fixture with
 * a table of pick and hand-off cases.
 */
#include "components/Animation.h"
#include "components/Color.h"
#include "editor/AssetColors.h"
#include "flow/Config.h"
#include "platform/ApplicationNotifications.h"
#include "platform/Console.h"
#include "platform/ImageAnalyzer.h"
#include "platform/NotificationCenter.h"
#include "platform/ReviewRequester.h"
#include "platform/Scheduler.h"
#include "shell/CategoryView.h"
#include "shell/HomeView.h"
#include "shell/LumaveilApp.h"
#include "support/FakeTextRecognizer.h"
#include "support/TestPaths.h"
#include "support/TestServices.h"
#include "tools/CategoryItemView.h"
#include "tools/MarkupViewController.h"
#include "tools/ScanViewController.h"
#include "tools/ToolCommands.h"
#include "tools/ToolController.h"
#include "tools/ToolHostView.h"

#include <QDir>
#include <QPointer>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;

// A 300 by 200 picture, well under the 4096 px limit, so it arrives unscaled, as the 300 by 200
// checks elsewhere expect.
QImage photo() {
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The cases use `defaults` and `root`, which come from TestPaths, so its SetUp must run before
// anything here.
class HomeViewTest : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        platform::ImageAnalyzer::setSupportedForTesting(true);
        home = std::make_unique<HomeView>(state, recognizer, services.get());
        home->resize(420, 800);
        home->show();
        // Runs whatever the view queued while it was built and shown, so each case starts with an
        // empty queue and counts only its own work.
        scheduler.runPending();
    }
    void TearDown() override {
        // The view goes first, while the state, services and review handler it may use still
        // exist.
        home.reset();
        platform::ReviewRequester::setHandlerForTesting({});
        TestPaths::TearDown();
    }

    // Declared before `home`, these are built before the view that takes references to them and
    // destroyed after it.
    StateManager state;
    testsupport::FakeTextRecognizer recognizer;
    // Built over the same preferences that `defaults` reads, so share counts and flags the view
    // writes are read back through `defaults`.
    testsupport::TestServices services{*defaults, testsupport::TestServices::Reach::library};
    // An alias to the services' clock: time passes only through runPending and advance.
    platform::ManualScheduler& scheduler = services.scheduler;
    std::unique_ptr<HomeView> home;
};

TEST_F(HomeViewTest, WithoutAPhotoTheCardAndTheToolBarShow) {
    ASSERT_NE(home->card(), nullptr);
    ASSERT_NE(home->categoryBar(), nullptr);
    EXPECT_EQ(home->editorHost(), nullptr);
    EXPECT_EQ(home->card()->titleLabel()->text(), "Markup Live Text");
    const auto tiles = home->categoryBar()->findChildren<CategoryItemView*>();
    // Six tiles in child order; index 2 is the filter tile here, and index 3 is crop, which the
    // next case asserts before relying on it.
    ASSERT_EQ(tiles.size(), 6);
    QTest::mouseClick(tiles[2], Qt::LeftButton, {}, tiles[2]->rect().center());  // filter
    EXPECT_EQ(state.categoryOption(), CategoryOption::filter);
    EXPECT_EQ(home->card()->titleLabel()->text(), "Instant Filter Selection");
}

// The bar stays across taps: the card follows the category, the tapped tile's yellow eases in and the
// old one's out, and no icon comes in from the bottom edge again.
TEST_F(HomeViewTest, ATapOnACategoryTileKeepsTheBarAndEasesTheYellowOver) {
    // Turned on so the tile tints animate over time instead of landing at once, which the Running
    // and halfway checks need.
    quaystone::Animation::setEnabled(true);
    // A QPointer goes null if the bar is deleted, so the checks after the tap tell a kept bar from
    // a rebuilt one.
    const QPointer<QWidget> bar = home->categoryBar();
    ASSERT_FALSE(bar.isNull());
    const QList<CategoryItemView*> tiles = bar->findChildren<CategoryItemView*>();
    ASSERT_EQ(tiles.size(), 6);
    // Finishing these now means any icon transition still running at the end was started by the
    // tap.
    for (CategoryItemView* tile : tiles)  // the icons' way in when the bar was first shown
        tile->iconTransition()->setCurrentTime(tile->iconTransition()->totalDuration());
    const QPointer<CategoryView> card = home->card();
    CategoryItemView* markup = tiles[0];
    CategoryItemView* crop = tiles[3];
    ASSERT_EQ(crop->category(), CategoryOption::crop);

    QTest::mouseClick(crop, Qt::LeftButton, {}, crop->rect().center());
    // Deletions queued with deleteLater happen only when DeferredDelete events are delivered;
    // flushing them here makes the QPointers go null if the tap replaced the bar or the card.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(state.categoryOption(), CategoryOption::crop);
    ASSERT_FALSE(bar.isNull());
    EXPECT_EQ(home->categoryBar(), bar.data());
    EXPECT_EQ(bar->findChildren<CategoryItemView*>(), tiles);
    ASSERT_FALSE(card.isNull());
    EXPECT_EQ(home->card(), card.data());
    EXPECT_EQ(card->titleLabel()->text(), CategoryView::title(CategoryOption::crop));

    const QColor yellow = quaystone::Color::systemYellow().toQColor();
    const QColor grey = AssetColors::barSecondaryForeground();
    for (CategoryItemView* tile : {crop, markup}) {
        QVariantAnimation* tint = tile->tintAnimation();
        EXPECT_EQ(tint->state(), QAbstractAnimation::Running) << rawValue(tile->category()).toStdString();
        EXPECT_EQ(tint->duration(), 200);
        EXPECT_EQ(tint->easingCurve().type(), QEasingCurve::InOutQuad);
    }
    // Halfway through the 200 ms run, the crop tile's tint must lie between grey and yellow, equal
    // to neither.
    crop->tintAnimation()->setCurrentTime(100);
    EXPECT_NE(crop->tint(), yellow) << "on its way";
    EXPECT_NE(crop->tint(), grey);
    // Jumping both animations to their end settles the colours: crop fully yellow, and the old
    // markup tile back to grey.
    for (CategoryItemView* tile : {crop, markup})
        tile->tintAnimation()->setCurrentTime(tile->tintAnimation()->totalDuration());
    EXPECT_EQ(crop->tint(), yellow);
    EXPECT_EQ(markup->tint(), grey);
    // Every tile must have an idle icon transition with its icon at offset 0.0, so the tap
    // restarted no icon's entry.
    for (CategoryItemView* tile : tiles) {
        const std::string name = rawValue(tile->category()).toStdString();
        EXPECT_NE(tile->iconTransition()->state(), QAbstractAnimation::Running) << name;
        EXPECT_EQ(tile->iconOffset(), 0.0) << name;
    }
}

// Opening a photo replaces the card with the editor host and both tool bars; filter and frame drop
// the top bar but keep the host, and opening a null image brings the card back.
TEST_F(HomeViewTest, APhotoBringsTheToolRowsAndFilterAndFrameHaveNoTopBar) {
    state.document().open(photo());
    EXPECT_EQ(home->card(), nullptr);
    ASSERT_NE(home->editorHost(), nullptr);
    EXPECT_NE(home->toolTopBar(), nullptr);
    EXPECT_NE(home->toolBottomBar(), nullptr);
    for (CategoryOption category : {CategoryOption::filter, CategoryOption::frame}) {
        state.setCategoryOption(category);
        EXPECT_EQ(home->toolTopBar(), nullptr) << rawValue(category).toStdString();
        EXPECT_NE(home->editorHost(), nullptr);
    }
    state.document().open(QImage());  // the top bar's delete
    EXPECT_NE(home->card(), nullptr);
}

// Whatever the category, a picture comes in fitted within 4096 px with its history started over and the
// crop, filter and background options back at their first case; the category stays. None closes it.
TEST_F(HomeViewTest, HomeImageIntakeShowsEachPictureFittedWithTheToolsStartingOver) {
    // Expected sizes keep the aspect ratio with the longer side at most 4096: 6000 by 4000 gives
    // 4000*4096/6000 = 2730.67 for the short side, expected as 2730, and 1 by 5000 gives 0.8, held
    // at 1.
    const struct {
        const char* name;
        QSize pixels;
        CategoryOption category;
        QSize shown;
    } cases[] = {
        {"a large photo is fitted", {6000, 4000}, CategoryOption::annotate, {4096, 2730}},
        {"a longer side at the limit stays", {4096, 100}, CategoryOption::crop, {4096, 100}},
        {"no side falls below a pixel", {1, 5000}, CategoryOption::draw, {1, 4096}},
        {"the scan tool keeps its category", {300, 200}, CategoryOption::scan, {300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Options are moved off their first case before each intake, so the reset to original,
        // original and gradient1 can be seen.
        state.setCategoryOption(c.category);
        state.setCropOption(CropOption::fourFive);
        state.setFilterOption(FilterOption::noir);
        state.setBackgroundOption(BackgroundOption::gradient5);
        QImage picture(c.pixels, QImage::Format_Grayscale8);
        picture.fill(200);
        // A fresh spy for each case, so the opened count covers only this case's two intakes.
        QSignalSpy opened(&state.document(), &EditorDocument::opened);

        home->homeImageIntake(picture);
        EXPECT_EQ(opened.count(), 1) << "the fitted copy is not opened again";
        EXPECT_EQ(state.selectedImage().size(), c.shown);
        EXPECT_EQ(state.currentImage().size(), c.shown);
        EXPECT_EQ(state.originalSize(), QSizeF(c.shown));
        EXPECT_EQ(state.imageSize(), QSizeF(c.shown));
        EXPECT_EQ(state.document().originalImage().size(), c.shown) << "the history starts at the picture";
        EXPECT_EQ(state.categoryOption(), c.category);
        EXPECT_EQ(state.cropOption(), CropOption::original);
        EXPECT_EQ(state.filterOption(), FilterOption::original);
        EXPECT_EQ(state.backgroundOption(), BackgroundOption::gradient1);
        auto* host = qobject_cast<ToolHostView*>(home->editorHost());
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->image().size(), c.shown);
        EXPECT_EQ(home->card(), nullptr);

        // The picture already open, taken in again, changes nothing.
        home->homeImageIntake(state.selectedImage());
        EXPECT_EQ(opened.count(), 1);
        EXPECT_EQ(home->editorHost(), host);
    }

    // A null image clears the selection, the current and original images and the history, and
    // returns the view to the card.
    home->homeImageIntake(QImage());
    EXPECT_TRUE(state.selectedImage().isNull());
    EXPECT_TRUE(state.currentImage().isNull());
    EXPECT_TRUE(state.document().originalImage().isNull());
    EXPECT_EQ(state.history().count(), 0);
    EXPECT_EQ(home->editorHost(), nullptr);
    EXPECT_NE(home->card(), nullptr);
}

TEST_F(HomeViewTest, EditorHeightIsWrittenWhenAHostComesOnScreenOnly) {
    state.document().open(photo());
    // processEvents delivers the showing and layout events; runPending then runs anything the view
    // queued on the scheduler, where the height is expected to be written.
    QCoreApplication::processEvents();
    scheduler.runPending();
    const double first = state.imageHeight();
    EXPECT_GT(first, 0);
    EXPECT_EQ(defaults->optDouble("imageHeight"), first);

    // A sentinel of 1: any later write shows up as a value above 1.
    state.setImageHeight(1);
    state.document().open(state.selectedImage());  // the same photo written again: no new host
    QCoreApplication::processEvents();
    scheduler.runPending();
    EXPECT_EQ(state.imageHeight(), 1);

    state.document().open(photo());  // a new photo in the same tool: a new host shows it
    QCoreApplication::processEvents();
    scheduler.runPending();
    EXPECT_GT(state.imageHeight(), 1);

    state.setImageHeight(1);

    // Switching category brings a new host on screen, so the height is written again.
    state.setCategoryOption(CategoryOption::draw);
    QCoreApplication::processEvents();
    scheduler.runPending();
    EXPECT_GT(state.imageHeight(), 1);
}

TEST_F(HomeViewTest, TheFirstShareAsksForOneReviewTenSecondsLater) {
    int reviews = 0;
    int libraryEvents = 0;
    platform::ReviewRequester::setHandlerForTesting([&](QWindow*) { ++reviews; });
    quaystone::Config::hub().onEvent = [&](quaystone::Hub::Event) { ++libraryEvents; };
    auto& center = services.notifications;
    center.post(ToolNotification::photoShared);
    center.post(ToolNotification::photoShared);
    EXPECT_EQ(defaults->integer("shareCount"), 2);
    // At 9.9 s the request is just short of its 10 s delay; the next 0.1 s reaches it and releases
    // exactly one request, even though two shares were posted.
    scheduler.advance(9.9);
    EXPECT_EQ(reviews, 0);
    scheduler.advance(0.1);
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(defaults->optBool("hasShownReview"), true);
    // Once hasShownReview is set, a further share asks for nothing, even after 20 s more.
    center.post(ToolNotification::photoShared);
    scheduler.advance(20);
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(libraryEvents, 0);  // its own rule, not the library's throttle
    // Restores a default Hub so the onEvent lambda, which captures a local counter by reference,
    // does not outlive this case.
    quaystone::Config::hub() = quaystone::Hub{};
}

TEST_F(HomeViewTest, CheckClipboardRunsTheIntakeAndOpensTheMarkupTool) {
    const QString container = platform::Paths::appGroupDir().value();
    QDir().mkpath(container);
    ASSERT_TRUE(photo().save(container + "/shared_image.jpg"));
    // Starting from crop makes the intake's switch of the category to annotate visible.
    state.setCategoryOption(CategoryOption::crop);
    platform::ConsoleCapture console;
    services.notifications.post(ToolNotification::checkClipboardForSharedImage);
    // The notification's handling is looked for only after the scheduler has run what is pending.
    scheduler.runPending();
    EXPECT_TRUE(console.contains("DEBUG: 🔔 Received CheckClipboardForSharedImage notification"));
    // Read on a worker: the editor opens when it lands.
    ASSERT_TRUE(QTest::qWaitFor([&] { return console.contains("DEBUG: ✅ Image loaded from shared container!"); }, 20000));
    EXPECT_EQ(state.categoryOption(), CategoryOption::annotate);
    EXPECT_EQ(state.selectedImage().size(), QSize(300, 200));
    EXPECT_NE(home->editorHost(), nullptr);
}

TEST_F(HomeViewTest, ActivationRunsTheIntakeCheckExactlyOnce) {
    const QString headline = QStringLiteral("DEBUG: 🔔 App became active (didBecomeActiveNotification)");
    // Counts exact headline lines within one capture.
    const auto runs = [&](const platform::ConsoleCapture& console) { return console.lines().count(headline); };
    // An app object on the same services; each activation check it runs logs the headline counted
    // here.
    LumaveilApp app(services.get());
    {
        platform::ConsoleCapture console;
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        // One activation gives one run; going inactive adds none.
        EXPECT_EQ(runs(console), 1);
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        EXPECT_EQ(runs(console), 1);
    }
    {
        platform::ConsoleCapture console;  // the library's Sync Now posts the same one on the process default
        platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(platform::didBecomeActiveNotification));
        // A fresh capture sees only this post, so a count of 1 means the post alone yields exactly
        // one run.
        EXPECT_EQ(runs(console), 1);
    }
}

// A second home screen on services of its own: each hears only its own centre, counts shares in its
// own preferences and waits for its review on its own clock.
TEST_F(HomeViewTest, TwoHomeScreensOnSeparateServicesStayApart) {
    int reviews = 0;
    platform::ReviewRequester::setHandlerForTesting([&](QWindow*) { ++reviews; });
    testsupport::TestServices otherServices;
    StateManager otherState;
    // A second view with its own state and services; it shares only the recognizer with the
    // fixture's view.
    HomeView other(otherState, recognizer, otherServices.get());

    services.notifications.post(ToolNotification::photoShared);
    otherServices.notifications.post(ToolNotification::photoShared);
    otherServices.notifications.post(ToolNotification::photoShared);
    // The fixture's preferences counted one share and the other view's preferences counted two.
    EXPECT_EQ(defaults->integer("shareCount"), 1);
    EXPECT_EQ(otherServices.preferences.integer("shareCount"), 2);
    // Only the fixture's clock moves, so only its review comes due.
    scheduler.advance(10);
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(defaults->optBool("hasShownReview"), true);
    EXPECT_FALSE(otherServices.preferences.contains("hasShownReview"));
    // The other view's own clock releases its review, since its preferences had no flag yet.
    otherServices.scheduler.advance(10);
    EXPECT_EQ(reviews, 2);

    const QString container = platform::Paths::appGroupDir().value();
    QDir().mkpath(container);
    // Both views share the same app group folder; only the view whose centre got the notification
    // takes the file.
    ASSERT_TRUE(photo().save(container + "/shared_image.jpg"));
    otherServices.notifications.post(ToolNotification::checkClipboardForSharedImage);
    // The picture is read on a worker: both clocks run until it lands.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Both clocks run on each poll, so neither view's queued steps hold up the worker's
            // result.
            otherServices.scheduler.runPending();
            scheduler.runPending();
            return !otherState.selectedImage().isNull();
        },
        20000));
    EXPECT_EQ(otherState.selectedImage().size(), QSize(300, 200));
    // The fixture's view stayed empty: no picture and no editor host.
    EXPECT_TRUE(state.selectedImage().isNull());
    EXPECT_EQ(home->editorHost(), nullptr);
}

}  // namespace

namespace {

// One row of the spinner table: where the file comes from, and whether it holds a picture.
struct SpinnerCase {
    const char* name;
    bool handOff;  // through the hand-off file, else picked
    bool image;    // a picture, else plain text
};

class DecodingSpinner : public HomeViewTest, public ::testing::WithParamInterface<SpinnerCase> {};

// The editor area shows the spinner from the ask until the picture opens or its problem shows.
TEST_P(DecodingSpinner, ShowsWhileThePictureDecodesAndGoesAfter) {
    const SpinnerCase c = GetParam();
    const QString container = platform::Paths::appGroupDir().value();
    QDir().mkpath(container);
    // The hand-off always goes under shared_image.jpg, and the picked file under the test root.
    const QString path = c.handOff ? container + "/shared_image.jpg" : root.filePath("picked.png");
    if (c.image) {
        // Saved as PNG even under the .jpg name; the picture cases still expect it to open.
        ASSERT_TRUE(photo().save(path, "PNG"));
    } else {
        QFile text(path);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("just some notes");
    }
    // pictureDone's first argument says whether a picture was taken, which is checked against the
    // case below.
    QSignalSpy done(&home->intake(), &ImageIntake::pictureDone);
    // The hand-off cases go through the activation path, which reads the file from the app group
    // folder.
    if (c.handOff) home->onAppDidBecomeActive();
    else home->intake().takePickedFile(path);

    // The indicator must exist and be visible straight after the ask, before any turn of the event
    // loop, and must lie within the view.
    QWidget* spinner = home->decodingIndicator();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(home->rect().contains(spinner->geometry()));
    // Allows 20 s for the worker's decode.
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(done.first().first().toBool(), c.image);
    // It goes once the editor that follows has shown (its tool's spinner takes over), or at once after
    // a problem.
    EXPECT_TRUE(QTest::qWaitFor([&] { return home->decodingIndicator() == nullptr; }, 5000));
    // Only a picture leads to an editor host; text leaves no host and sets the not-an-image popup.
    EXPECT_EQ(home->editorHost() != nullptr, c.image);
    if (!c.image) {
        EXPECT_EQ(state.popupMessage().text, ImageIntake::notAnImageText);
    }
}

// From the pick until the picture shows, some spinner stands over the editor area at every turn of
// the event loop: the decode's, then the tool's own while its delayed setup runs. A picture without
// text stops it with "No text found in this picture".
TEST_F(HomeViewTest, ASpinnerStandsOverTheEditorAreaUntilThePictureShows) {
    const QString path = root.filePath("picked.png");
    ASSERT_TRUE(photo().save(path, "PNG"));
    QSignalSpy done(&home->intake(), &ImageIntake::pictureDone);
    home->intake().takePickedFile(path);
    // Either the decoding indicator or the tool's loading view, when visible, counts as a spinner.
    const auto spinning = [&] {
        const QWidget* decoding = home->decodingIndicator();
        auto* host = qobject_cast<ToolHostView*>(home->editorHost());
        const QWidget* tool = host && host->controller() ? host->controller()->loadingView() : nullptr;
        return (decoding && decoding->isVisible()) || (tool && tool->isVisible());
    };
    // Shown means a host whose controller finished its setup, plus a non-null current image.
    const auto shown = [&] {
        auto* host = qobject_cast<ToolHostView*>(home->editorHost());
        return host && host->controller() && host->controller()->isSetUp() && !state.currentImage().isNull();
    };
    int turns = 0;
    while (!shown()) {
        ASSERT_TRUE(spinning()) << "no spinner at turn " << turns;
        // The loop gives up after 2000 turns instead of spinning forever.
        ASSERT_LT(++turns, 2000) << "the picture never showed";
        // One turn of the app's loop: its events, then what the main queue has due.
        QCoreApplication::processEvents();
        scheduler.runPending();
        // Before pictureDone arrives the wait is for the worker thread, so the case sleeps 5 ms;
        // after it, advancing the clock 0.05 s lets the tool's delayed setup come due.
        if (done.isEmpty()) QTest::qWait(5);  // the decode is on a worker
        else scheduler.advance(0.05);
    }
    // The fake recogniser finds no text: its message stops the spinner.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Running pending work on each poll lets the recogniser's answer reach the state.
        scheduler.runPending();
        return state.popupMessage().text == QStringLiteral("No text found in this picture");
    }, 10000));
    QCoreApplication::processEvents();
    auto* host = qobject_cast<ToolHostView*>(home->editorHost());
    ASSERT_NE(host, nullptr);
    // After the message, neither spinner is left.
    EXPECT_FALSE(host->controller()->loadingView() && host->controller()->loadingView()->isVisible());
    EXPECT_EQ(home->decodingIndicator(), nullptr);
}

// Each row's name field becomes the parameter suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Table, DecodingSpinner,
                         ::testing::Values(SpinnerCase{"pickedPicture", false, true}, SpinnerCase{"pickedText", false, false},
                                           SpinnerCase{"handedOverPicture", true, true},
                                           SpinnerCase{"handedOverText", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
