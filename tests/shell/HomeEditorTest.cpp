#include "tools/ToolCommands.h"
#include "platform/ImageAnalyzer.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "shell/HomeView.h"
#include "support/ControllerFixture.h"
#include "tools/FrameViewController.h"
#include "tools/MarkupViewController.h"
#include "tools/ToolController.h"
#include "tools/ToolHostView.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace lumaveil;
namespace N = ToolNotification;

const QColor red(255, 0, 0), blue(0, 0, 255), wordGrey(60, 60, 60);
const QRect secretBox(40, 120, 80, 20);

QImage solid(QColor colour) {
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// JPEG entries and scaled views: compare with some slack.
bool near(QColor a, QColor b, int slack = 24) {
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack &&
           std::abs(a.blue() - b.blue()) <= slack;
}
std::string toolName(const ::testing::TestParamInfo<CategoryOption>& info) {
    constexpr const char* names[] = {"markup", "draw", "filter", "crop", "frame", "scan"};
    return names[int(info.param)];
}

QColor centre(const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

// The real home screen with a fake recogniser and a manual clock.
class HomeEditorTest : public testsupport::ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        platform::ImageAnalyzer::setSupportedForTesting(true);
        home = std::make_unique<HomeView>(state, recognizer, services.get());
        home->resize(420, 800);
        home->show();
        scheduler.runPending();
    }
    void TearDown() override {
        home.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ImageAnalyzer::setSupportedForTesting(std::nullopt);
        TestPaths::TearDown();
    }

    ToolController* tool() const {
        auto* host = qobject_cast<ToolHostView*>(home->editorHost());
        return host ? host->controller() : nullptr;
    }
    MarkupViewController* markup() const { return qobject_cast<MarkupViewController*>(tool()); }
    // Markups draw on a worker: wait until the tool has done everything asked of it.
    void waitIdle() {
        if (auto* m = markup()) {
            ASSERT_TRUE(QTest::qWaitFor([m] { return m->isIdle(); }, 5000));
        }
    }
    // Lets the tool on screen finish its set-up (and, for the text tools, recognition).
    void settle() {
        QCoreApplication::processEvents();  // a new host is shown on the next turn of the event loop
        scheduler.runPending();
        scheduler.advance(1.0);
        if (auto* m = markup()) {
            ASSERT_TRUE(QTest::qWaitFor([m] { return m->isRecognized(); }, 5000));
        }
        FrameViewController::renderPool().waitForDone();  // mock-ups are drawn on a worker
        QCoreApplication::processEvents();
        scheduler.runPending();
    }
    void pick(const QImage& image) {
        const QString path = dir.filePath("picked.png");
        ASSERT_TRUE(image.save(path));
        QSignalSpy done(&home->intake(), &ImageIntake::pictureDone);
        home->intake().takePickedFile(path);  // decoded on a worker
        ASSERT_TRUE(done.wait(5000));
        ASSERT_TRUE(done.first().first().toBool());
    }
    void handOff(const QImage& image) {
        const QString container = platform::Paths::appGroupDir().value();
        QDir().mkpath(container);
        ASSERT_TRUE(image.save(container + "/shared_image.jpg", "JPEG", 100));
        home->onAppDidBecomeActive();
        scheduler.runPending();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !home->intake().decoding(); }, 20000));  // read on a worker
    }
    void post(const QString& name, const QVariantMap& info = {}) { center.post(name, info); }
    // Every image the history holds, the shown one and the published one are of the new picture.
    void expectEverywhere(QColor colour) {
        ASSERT_NE(tool(), nullptr);
        EXPECT_TRUE(near(centre(tool()->shownImage()), colour)) << centre(tool()->shownImage()).name().toStdString();
        EXPECT_TRUE(near(centre(state.currentImage()), colour));
        for (const QString& entry : state.history().entries())
            EXPECT_TRUE(near(centre(lumaveil::ImageSaver::loadUndoImage(entry)), colour)) << entry.toStdString();
    }

    QTemporaryDir dir;
    std::unique_ptr<HomeView> home;
};

// ---- a new picture while a tool is open ----

class NewPictureInEveryTool : public HomeEditorTest, public ::testing::WithParamInterface<CategoryOption> {};

TEST_P(NewPictureInEveryTool, ReachesTheToolItsHistoryAndTheCurrentImage) {
    state.setCategoryOption(GetParam());
    pick(solid(red));
    settle();
    expectEverywhere(red);

    pick(solid(blue));
    settle();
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
    QImage big(6000, 3000, QImage::Format_RGB32);
    big.fill(red);
    ASSERT_TRUE(home->intake().takeDroppedImage(big));  // the drop opens in the markup tool, once fitted on a worker
    ASSERT_TRUE(QTest::qWaitFor([this] { return !home->intake().decoding(); }, 20000));
    if (GetParam() != CategoryOption::annotate) state.setCategoryOption(GetParam());
    settle();

    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(doc.selectedImage().size(), QSize(4096, 2048));
    EXPECT_EQ(state.imageSize(), QSizeF(4096, 2048));
    ASSERT_NE(tool(), nullptr);
    EXPECT_EQ(tool()->originalImage().cacheKey(), doc.selectedImage().cacheKey()) << "the tool took the opened picture";

    // An edit as any tool makes it, then the tool's undo (where the tool has one): one step back
    // through the document.
    const QStringList commands = observedToolNotifications(tool()->kind());
    QImage edited = doc.selectedImage().copy();
    edited.fill(blue);
    if (!commands.contains(N::undo)) return;
    doc.apply(edited);
    const int stepsAfterEdit = state.imagesCount();
    QSignalSpy steps(&doc, &EditorDocument::undoStepsChanged);
    QSignalSpy shown(&doc, &EditorDocument::imageChanged);
    post(N::undo);
    waitIdle();
    ASSERT_GE(steps.count(), 1);
    EXPECT_EQ(steps.last().first().toInt(), stepsAfterEdit - 1);
    EXPECT_GE(shown.count(), 1);
    EXPECT_TRUE(near(centre(state.currentImage()), red));

    // Erase: back to the opened picture, alone in the history.
    ASSERT_TRUE(commands.contains(N::erase));
    doc.apply(edited);
    shown.clear();
    post(N::erase);
    waitIdle();
    EXPECT_GE(shown.count(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(state.currentImage().cacheKey(), doc.originalImage().cacheKey());
    EXPECT_EQ(opened.count(), 1) << "nothing reopened on the way";
}

INSTANTIATE_TEST_SUITE_P(Tools, DocumentVerbsInEveryTool,
                         ::testing::Values(CategoryOption::annotate, CategoryOption::draw, CategoryOption::filter,
                                           CategoryOption::crop, CategoryOption::frame, CategoryOption::scan),
                         toolName);

TEST_F(HomeEditorTest, AHandOffPickedUpOnActivationReplacesThePhotoInTheMarkupTool) {
    pick(solid(red));
    settle();
    ASSERT_NE(markup(), nullptr);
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
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(state.history().count(), 1);

    post(N::save);
    waitIdle();
    ASSERT_EQ(share.images.size(), 1);
    EXPECT_TRUE(near(centre(share.images.front()), blue));
}

TEST_F(HomeEditorTest, AHandOffWhileAnotherToolIsOpenStartsOneHistoryInTheMarkupTool) {
    state.setCategoryOption(CategoryOption::crop);
    pick(solid(red));
    settle();
    handOff(solid(blue));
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
        pick(testsupport::twoLineImage());
        settle();
        ASSERT_NE(markup(), nullptr);
        ASSERT_EQ(state.history().count(), 1);
        home->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(home.get()));
        QTest::keyClick(home->editorHost(), Qt::Key_B, Qt::ControlModifier);
        waitIdle();
        QCoreApplication::processEvents();
        scheduler.runPending();
        ASSERT_TRUE(state.showBoundingBox());
    }
    QColor viewPixel(QPoint p) const { return markup()->imageView()->image().pixelColor(p); }
};

TEST_F(BoxesOverlay, AreDrawnOverTheViewOnlyNeverIntoTheHistoryAMarkupOrAShare) {
    EXPECT_EQ(state.history().count(), 1);
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_FALSE(near(viewPixel(secretBox.center()), wordGrey, 6)) << "the view shows the boxes";
    EXPECT_TRUE(near(markup()->shownImage().pixelColor(secretBox.center()), wordGrey, 6));

    post(N::markupByText, {{N::searchTextKey, "number"}});
    scheduler.runPending();
    waitIdle();
    ASSERT_EQ(state.history().count(), 2);
    EXPECT_TRUE(near(state.history().newest().pixelColor(secretBox.center()), wordGrey, 12))
        << "an unmarked word in the new entry has no box drawn on it";
    EXPECT_FALSE(near(viewPixel(secretBox.center()), wordGrey, 6)) << "the view still shows the boxes";

    post(N::save);
    waitIdle();
    ASSERT_EQ(share.images.size(), 1);
    EXPECT_TRUE(near(share.images.front().pixelColor(secretBox.center()), wordGrey, 6));

    QTest::keyClick(home->editorHost(), Qt::Key_B, Qt::ControlModifier);
    waitIdle();
    EXPECT_FALSE(state.showBoundingBox());
    EXPECT_EQ(state.history().count(), 2) << "hiding the boxes takes no entry away";
    EXPECT_TRUE(near(viewPixel(secretBox.center()), wordGrey, 6));
}

TEST_F(BoxesOverlay, AreLoweredWhenTheToolLeavesAndNoCropOrFilterLosesThePhoto) {
    state.setCategoryOption(CategoryOption::crop);
    settle();
    EXPECT_FALSE(state.showBoundingBox());
    state.setShowBoundingBox(true);  // even raised again inside the tool
    state.setCropOption(CropOption::oneOne);
    post(N::crop);
    EXPECT_FALSE(state.showBoundingBox());
    EXPECT_EQ(state.history().count(), 1);
    EXPECT_TRUE(near(state.history().newest().pixelColor(secretBox.center()), wordGrey, 12));

    state.setCategoryOption(CategoryOption::filter);
    settle();
    state.setShowBoundingBox(true);
    state.setFilterOption(FilterOption::mono);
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
    QPointer<ToolController> leaving = tool();
    ASSERT_TRUE(leaving);
    EXPECT_FALSE(leaving->hasDisappeared());
    state.setCategoryOption(GetParam() == CategoryOption::draw ? CategoryOption::crop : CategoryOption::draw);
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
    leaving->setRendersInBackground(true);
    post(N::markupByText, {{N::searchTextKey, "secret"}});  // drawn on a worker, queued behind each other
    ASSERT_FALSE(leaving->isIdle());
    state.setCategoryOption(CategoryOption::scan);
    EXPECT_TRUE(leaving->isIdle());
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(state.history().count(), 1) << "no markup of the old tool lands after it left";
}

}  // namespace
