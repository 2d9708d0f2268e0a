/*
 * Tests the notification helpers tools build on. The fixed notification names are checked first.
 * Handlers registered through observeToolNotification must be reached in post order, must no
 * longer be reached after toolControllerDeinit, and a controller deleted by an earlier handler in
 * the same post must be skipped. FakeController logs each handled call as a string, so order and
 * payload handling compare as one list. A last test checks that the Haptics singleton records
 * every play, in order, in the process-wide HapticsSink.
 */
#include "editor/Haptics.h"
#include "platform/HapticsSink.h"
#include "platform/NotificationCenter.h"
#include "tools/ToolCommands.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace lumaveil;
using platform::NotificationCenter;

// A controller as the tools write them: registers its handlers on its centre, unregisters in its
// release step.
class FakeController : public QObject {
public:
    // Holds only a reference, so the centre must outlive the controller.
    explicit FakeController(NotificationCenter& center) : center_(center) {}
    // Unregistering here means a post made after destruction cannot reach a deleted object.
    ~FakeController() override { toolControllerDeinit(center_, this); }

    void observe() {
        // Registers four handlers; member functions with and without a Notification parameter are
        // both accepted.
        observeToolNotification(center_, this, ToolNotification::undo, &FakeController::undo);
        observeToolNotification(center_, this, ToolNotification::save, &FakeController::saveImage);
        observeToolNotification(center_, this, ToolNotification::toggleShowingBoundingBox,
                                &FakeController::toggle);
        observeToolNotification(center_, this, ToolNotification::markupByText, &FakeController::markupByText);
    }

    void undo() { calls << "undo"; }
    void saveImage() { calls << "save"; }
    void toggle() { calls << "toggle"; }
    void markupByText(const platform::Notification& n) {
        const QVariant text = n.userInfo.value(ToolNotification::searchTextKey);
        // Only a QString payload counts; a missing key or an int such as 42 both log
        // "search:none".
        calls << (text.typeId() == QMetaType::QString ? "search:" + text.toString() : QString("search:none"));
    }

    QStringList calls;

private:
    NotificationCenter& center_;
};

TEST(ToolCommands, NamesAreTheAppsOwn) {
    const QStringList names{ToolNotification::undo, ToolNotification::save, ToolNotification::erase,
                            ToolNotification::toggleShowingBoundingBox, ToolNotification::toggleDetectingType,
                            ToolNotification::markupByText, ToolNotification::crop, ToolNotification::applyCrop,
                            ToolNotification::filter, ToolNotification::applyFilter,
                            ToolNotification::applyDeviceFrame, ToolNotification::addBackground,
                            ToolNotification::loadFilterItemViews, ToolNotification::checkClipboardForSharedImage,
                            ToolNotification::photoShared};
    EXPECT_EQ(names, (QStringList{"Undo", "Save", "Erase", "ToggleShowingBoundingBox", "ToggleDetectingType",
                                  "MarkupByText", "Crop", "ApplyCrop", "Filter", "ApplyFilter", "ApplyDeviceFrame",
                                  "AddBackground", "LoadFilterItemViews", "CheckClipboardForSharedImage",
                                  "PhotoShared"}));
    EXPECT_EQ(ToolNotification::searchTextKey, "searchText");
}

TEST(ToolCommands, PostsReachTheRegisteredHandlers) {
    NotificationCenter center;
    FakeController controller(center);
    // Nothing is registered yet, so this post is lost and does not show up in calls.
    center.post(ToolNotification::undo);  // before registration: lost
    controller.observe();
    center.post(ToolNotification::toggleShowingBoundingBox);
    center.post(ToolNotification::save);
    center.post(ToolNotification::markupByText, {{ToolNotification::searchTextKey, "Secret"}});
    center.post(ToolNotification::markupByText);
    center.post(ToolNotification::markupByText, {{ToolNotification::searchTextKey, 42}});
    center.post(ToolNotification::erase);  // not observed
    // Calls arrive in post order; Erase was never observed.
    EXPECT_EQ(controller.calls, (QStringList{"toggle", "save", "search:Secret", "search:none", "search:none"}));
}

TEST(ToolCommands, AReleasedControllerReceivesNothing) {
    NotificationCenter center;
    auto controller = std::make_unique<FakeController>(center);
    controller->observe();
    // One entry per handler registered in observe().
    EXPECT_EQ(center.observerCount(controller.get()), 4);
    controller.reset();
    EXPECT_EQ(center.observerCount(ToolNotification::undo), 0);
    center.post(ToolNotification::undo);  // must not touch the dead controller
}

TEST(ToolCommands, AControllerDeletedByAnEarlierHandlerIsSkipped) {
    NotificationCenter center;
    QObject host;
    auto controller = std::make_unique<FakeController>(center);
    // The host registers first on Undo, so its handler deletes the controller before the
    // controller's own Undo handler would run.
    center.addObserver(&host, ToolNotification::undo, [&](const platform::Notification&) { controller.reset(); });
    controller->observe();
    center.post(ToolNotification::undo);
    EXPECT_FALSE(controller);
    // The host is destroyed before the centre, so its handler is removed by hand.
    center.removeObserver(&host);
}

TEST(Haptics, EveryPlayIsRecordedInOrder) {
    auto& sink = platform::HapticsSink::shared();
    // The sink is process-wide, so events left by earlier tests are cleared first.
    sink.clear();
    EXPECT_EQ(&Haptics::shared(), &Haptics::shared());
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    Haptics::shared().notification(platform::NotificationFeedback::Success);
    Haptics::shared().impact(platform::ImpactStyle::Medium);
    const auto events = sink.events();
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].kind, platform::HapticEvent::Kind::Impact);
    EXPECT_EQ(events[0].impact, platform::ImpactStyle::Soft);
    EXPECT_EQ(events[1].kind, platform::HapticEvent::Kind::Notification);
    EXPECT_EQ(events[1].notification, platform::NotificationFeedback::Success);
    EXPECT_EQ(events[2].impact, platform::ImpactStyle::Medium);
    // Every recorded play is tagged with the source "app".
    for (const auto& e : events) EXPECT_EQ(e.source, "app");
}

}  // namespace
