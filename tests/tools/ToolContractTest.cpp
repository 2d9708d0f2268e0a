/*
 * Tests the contract shared by every ToolController, using MinimalTool, which is wired as the
 * background tool and commits the shown image on AddBackground. Table tests fix each tool kind's
 * observed notification names in order and the mapping between commands and names. ToolContract
 * tests run on ToolFixture. They check how adopting an image, Undo, Erase, Save and a commit
 * change the stored history files, the published image count, the current image and the
 * bounding-box flag. startWith adopts an image, registers, then runs pending scheduled work;
 * historyOf rewrites the stored history directly. A last suite checks fittedImageSize.
 */
#include "ToolFixture.h"

#include "tools/ToolCommands.h"
#include "tools/ToolController.h"
#include "support/UndoSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <QSignalSpy>

#include <memory>
#include <string>

namespace {

using namespace lumaveil;
using namespace tooltest;
namespace N = ToolNotification;

// The smallest tool on the contract: it takes the background tool's column of the table and
// commits on "AddBackground".
class MinimalTool : public ToolController {
public:
    // ToolKind::background selects the column of notifications this tool observes.
    MinimalTool(StateManager& state, const AppServices& services)
        : ToolController(ToolKind::background, state, services) {}
    // Adopting resets the stored history to this one image and publishes it at once.
    void setImage(const QImage& image) { adoptImage(image); }
    void setUp() { observeToolNotifications(); }
    // Changes only the displayed image; the history is left as it is.
    void show(const QImage& image) { showImage(image); }
    int commits = 0;

protected:
    // Only AddBackground is handled here; every other observed command goes to the base class,
    // which supplies Undo, Save and Erase.
    void handleToolCommand(ToolCommand command, const platform::Notification& notification) override {
        if (command == ToolCommand::addBackground) {
            ++commits;
            // The callback runs as part of the commit; here it resets the background option,
            // checked as gradient1 later.
            commitShownImage([this] { stateManager().setBackgroundOption(BackgroundOption::gradient1); });
        } else {
            ToolController::handleToolCommand(command, notification);
        }
    }
};

struct TableCase {
    ToolKind kind;
    QStringList names;
};

std::string kindName(ToolKind kind) {
    // Indexed by the ToolKind value, so the list must follow the enum's order.
    constexpr const char* names[] = {"draw", "crop", "filter", "frame", "background", "markup", "scan"};
    return names[int(kind)];
}

class NotificationTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(NotificationTable, EachToolObservesItsColumnInOrder) {
    EXPECT_EQ(observedToolNotifications(GetParam().kind), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, NotificationTable,
    ::testing::Values(TableCase{ToolKind::draw, {"Undo", "Save", "Erase"}},
                      TableCase{ToolKind::crop, {"Undo", "Save", "Erase", "Crop", "ApplyCrop"}},
                      TableCase{ToolKind::filter, {"Save", "Filter", "ApplyFilter"}},
                      TableCase{ToolKind::frame, {"Save", "ApplyDeviceFrame", "Erase"}},
                      TableCase{ToolKind::background, {"Undo", "Save", "Erase", "AddBackground"}},
                      TableCase{ToolKind::markup,
                                {"Undo", "Save", "Erase", "ToggleShowingBoundingBox", "ToggleDetectingType",
                                 "MarkupByText"}},
                      TableCase{ToolKind::scan, {"Save", "ToggleDetectingType"}}),
    [](const auto& info) { return kindName(info.param.kind); });

class ToolContract : public ToolFixture {
protected:
    void startWith(const QImage& image) {
        tool->setImage(image);
        // Adopt, then register, then run pending work, so the tool starts with its image and its
        // handlers in place.
        tool->setUp();
        scheduler.runPending();
    }
    // Leaves the history holding `colours`, oldest first.
    void historyOf(std::initializer_list<QColor> colours) {
        // Clears the stored files and writes one 20 x 20 entry per colour, checking that the file
        // count matches.
        lumaveil::ImageSaver().removeAllUndoImages();
        for (QColor c : colours) lumaveil::ImageSaver().saveUndoImage(solid(20, 20, c));
        ASSERT_EQ(files(), int(colours.size()));
    }

    // A fresh tool per test, on the fixture's state and services.
    std::unique_ptr<MinimalTool> tool = std::make_unique<MinimalTool>(state, services.get());
};

TEST(ToolCommandTable, EveryCommandTravelsUnderItsOwnNameAndBack) {
    const QStringList names{"Undo", "Save", "Erase", "ToggleShowingBoundingBox", "ToggleDetectingType",
                            "MarkupByText", "Crop", "ApplyCrop", "Filter", "ApplyFilter", "ApplyDeviceFrame",
                            "AddBackground"};
    for (int i = 0; i < names.size(); ++i) {
        // Command i travels as names[i] and maps back; PhotoShared is a notification name but not
        // a command.
        const auto command = ToolCommand(i);
        EXPECT_EQ(notificationName(command), names[i]);
        EXPECT_EQ(toolCommandNamed(names[i]), command);
    }
    EXPECT_EQ(toolCommandNamed("PhotoShared"), std::nullopt);
}

TEST_F(ToolContract, StartingResetsTheHistoryAndTheDocumentShowsTheImageAtOnce) {
    lumaveil::ImageSaver().saveUndoImage(solid(20, 20, blue));
    lumaveil::ImageSaver().saveUndoImage(solid(20, 20, green));
    QSignalSpy current(&state, &StateManager::currentImageChanged);
    tool->setImage(solid(40, 20, red));
    // The two stale entries are replaced by a single entry of the adopted image.
    EXPECT_EQ(files(), 1);
    EXPECT_TRUE(near(newestColour(), red));
    EXPECT_TRUE(near(centre(tool->imageView()->image()), red));
    EXPECT_EQ(state.imagesCount(), 1);  // the history publishes its own count at once
    EXPECT_EQ(state.currentImage(), solid(40, 20, red)) << "the current image is what the document shows";
    // currentImageChanged fires exactly once for the adoption.
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(state.document().originalImage(), solid(40, 20, red));
}

TEST_F(ToolContract, AReleasedToolLeavesThePictureItTookUpWithTheDocument) {
    tool->setImage(solid(40, 20, red));
    tool.reset();
    scheduler.runPending();
    // With the tool released, the history and the current image keep the adopted picture.
    EXPECT_EQ(state.imagesCount(), 1);  // the history holds the image either way
    EXPECT_EQ(state.currentImage(), solid(40, 20, red));
}

TEST_F(ToolContract, OnlyTheToolsOwnColumnReachesIt) {
    startWith(solid(40, 20, red));
    auto& centre = services.notifications;
    // Four observers, matching the background column: Undo, Save, Erase and AddBackground.
    EXPECT_EQ(centre.observerCount(tool.get()), 4);
    post(N::crop);
    post(N::filter);
    post(N::applyDeviceFrame);
    EXPECT_EQ(tool->commits, 0);
    post(N::addBackground);
    EXPECT_EQ(tool->commits, 1);
}

struct UndoCase {
    const char* name;
    std::vector<QColor> history;  // oldest first
    bool boxesShown;
    QColor shown;  // invalid: unchanged (the original)
    int count;
};

class HistoryUndo : public ToolContract, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(HistoryUndo, StepsBackThroughTheHistory) {
    const UndoCase c = GetParam();
    startWith(solid(20, 20, white));
    // The stored history is rewritten after start, so undo works on these entries.
    lumaveil::ImageSaver().removeAllUndoImages();
    for (QColor colour : c.history) lumaveil::ImageSaver().saveUndoImage(solid(20, 20, colour));
    state.setShowBoundingBox(c.boxesShown);

    // Undo drops the newest entry and shows the new newest; with red, green and blue it shows
    // green and leaves 2 files; with only red, white comes back as the sole entry.
    post(N::undo);
    EXPECT_EQ(files(), c.count) << c.name;
    EXPECT_EQ(state.imagesCount(), c.count) << c.name;
    EXPECT_TRUE(near(centre(tool->imageView()->image()), c.shown)) << c.name;
    EXPECT_EQ(state.currentImage(), tool->imageView()->image()) << c.name;
    // Whatever the case, undo leaves the boxes hidden.
    EXPECT_FALSE(state.showBoundingBox()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryUndo,
    ::testing::Values(UndoCase{"three entries", {red, green, blue}, false, green, 2},
                      // The last entry gone, the original comes back as the only one.
                      UndoCase{"one entry", {red}, false, white, 1},
                      UndoCase{"boxes shown", {red, green}, true, red, 1}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Parameter names cannot contain spaces, so they are turned into underscores.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(ToolContract, UndoWithAnEmptyHistoryOnlyPublishes) {
    startWith(solid(20, 20, white));
    // A held count of 5 makes it visible that undo publishes 0 once the files are gone.
    testsupport::holdUndoSteps(state, 5);
    lumaveil::ImageSaver().removeAllUndoImages();  // behind the history's back
    post(N::undo);
    EXPECT_EQ(state.imagesCount(), 0);
    // The shown image stays the original white.
    EXPECT_TRUE(near(centre(state.currentImage()), white));
}

TEST_F(ToolContract, EraseResetsTheHistoryToTheOriginal) {
    startWith(solid(20, 20, white));
    historyOf({red, green, blue});
    tool->show(solid(20, 20, blue));
    state.setShowBoundingBox(true);
    post(N::erase);
    // Erase leaves one entry, the original white, shows it and lowers the boxes.
    EXPECT_EQ(files(), 1);
    EXPECT_TRUE(near(newestColour(), white));
    EXPECT_TRUE(near(centre(tool->imageView()->image()), white));
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_TRUE(near(centre(state.currentImage()), white));
    EXPECT_FALSE(state.showBoundingBox());
}

TEST_F(ToolContract, EraseWithoutAnOriginalStillPublishes) {
    // Registered without an adopted image, so there is no original to return to.
    tool->setUp();
    tool->show(solid(20, 20, green));
    historyOf({red, blue});
    post(N::erase);
    // The two files stay, their count is published, and the current image is the shown green.
    EXPECT_EQ(files(), 2);
    EXPECT_EQ(state.imagesCount(), 2);
    EXPECT_TRUE(near(centre(state.currentImage()), green));
}

TEST_F(ToolContract, SaveSharesTheShownImageAndCountsEachTime) {
    startWith(solid(20, 20, white));
    tool->show(solid(30, 10, red));
    post(N::save);
    post(N::save);
    ASSERT_EQ(share.images.size(), 2);
    // The share gets the displayed 30 x 10 red, not the white original.
    EXPECT_EQ(share.images.front(), solid(30, 10, red));
    EXPECT_EQ(imageGenerated(), 2);
}

TEST_F(ToolContract, SaveWithNothingShownSharesAndCountsNothing) {
    tool->setUp();
    post(N::save);
    // With no image shown, nothing is shared and imageGenerated stays 0.
    EXPECT_TRUE(share.images.isEmpty());
    EXPECT_EQ(imageGenerated(), 0);
}

TEST_F(ToolContract, SaveWithoutAWindowStillCounts) {
    share.hasWindow = false;
    startWith(solid(20, 20, white));
    post(N::save);
    // Without a window nothing is presented, but the save still counts.
    EXPECT_TRUE(share.images.isEmpty());
    EXPECT_EQ(imageGenerated(), 1);
}

TEST_F(ToolContract, CommitAppendsTheShownImageAndResetsTheOption) {
    startWith(solid(20, 20, white));
    state.setBackgroundOption(BackgroundOption::gradient4);
    tool->show(solid(30, 10, red));
    post(N::addBackground);
    // White plus the committed red gives 2 entries, and the image size follows the committed 30 x
    // 10 image.
    EXPECT_EQ(files(), 2);
    EXPECT_TRUE(near(newestColour(), red));
    EXPECT_EQ(state.imagesCount(), 2);
    EXPECT_EQ(state.currentImage(), solid(30, 10, red));
    EXPECT_EQ(state.backgroundOption(), BackgroundOption::gradient1);
    EXPECT_EQ(state.imageSize(), QSizeF(30, 10));
}

TEST_F(ToolContract, CommitWithBoxesShownLowersTheOverlayAndKeepsEveryEntry) {
    startWith(solid(20, 20, white));
    historyOf({red, green});  // the boxes are an overlay: green is an ordinary step
    tool->show(solid(20, 20, blue));
    state.setShowBoundingBox(true);
    post(N::addBackground);
    // Red, green and the committed blue give 3 entries; no entry is dropped for the boxes.
    EXPECT_EQ(files(), 3);
    EXPECT_TRUE(near(newestColour(), blue));
    EXPECT_FALSE(state.showBoundingBox());
    EXPECT_TRUE(near(centre(state.currentImage()), blue));
}

TEST_F(ToolContract, AReleasedToolHearsNothing) {
    startWith(solid(20, 20, white));
    tool.reset();
    // Steps held after the release show that none of the four posts reaches the tool: the count,
    // the share list and the files stay unchanged.
    testsupport::holdUndoSteps(state, 7);
    for (const QString& name : {N::undo, N::save, N::erase, N::addBackground}) post(name);
    EXPECT_EQ(state.imagesCount(), 7);
    EXPECT_TRUE(share.images.isEmpty());
    EXPECT_EQ(files(), 7);
}

struct SizeCase {
    QSizeF image;
    // viewWidth caps the width and imageHeight caps the height of the fitted size.
    qreal viewWidth, imageHeight;
    QSizeF expected;
};

class ImageViewSizing : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ImageViewSizing, HeightIsCappedByTheEditorAreaAndTheWidth) {
    const SizeCase c = GetParam();
    EXPECT_EQ(ToolController::fittedImageSize(c.image, c.viewWidth, c.imageHeight), c.expected);
}

// A 2:1 image at width 400 is 400 x 200, under the 500 cap; a cap of 150 gives 300 x 150; a 1:2
// image at width 400 would be 800 tall, so a cap of 600 gives 300 x 600; a cap of 0 gives 0 x 0.
INSTANTIATE_TEST_SUITE_P(Cases, ImageViewSizing,
                         ::testing::Values(SizeCase{{1000, 500}, 400, 500, {400, 200}},
                                           SizeCase{{1000, 500}, 400, 150, {300, 150}},
                                           SizeCase{{500, 1000}, 400, 600, {300, 600}},
                                           SizeCase{{1000, 500}, 400, 0, {0, 0}},
                                           // No area, no ratio: nothing to size.
                                           SizeCase{{0, 0}, 400, 500, {}}, SizeCase{{300, 0}, 400, 500, {}}));

}  // namespace
