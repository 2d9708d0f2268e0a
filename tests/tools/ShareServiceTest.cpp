#include "editor/StateManager.h"
#include "support/TestServices.h"
#include "tools/CropViewController.h"
#include "tools/ToolCommands.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;
using testsupport::TestServices;

// Counts "PhotoShared" on one centre.
struct ShareCounter {
    explicit ShareCounter(platform::NotificationCenter& center) {
        center.addObserver(&owner, ToolNotification::photoShared,
                           [this](const platform::Notification&) { ++posts; });
    }
    QObject owner;
    int posts = 0;
};

// A tool shares through the share sheet of the services it was built on; the sheet's post and the
// share count stay in that set. Another set built beside it sees nothing.
TEST(ShareService, AToolSharesThroughItsOwnServicesOnly) {
    TestServices mine;
    TestServices other;
    ShareCounter minePosts(mine.notifications);
    ShareCounter otherPosts(other.notifications);
    StateManager state;
    CropViewController tool(state, mine.get());
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    tool.setCropImage(picture);

    tool.saveImage();
    ASSERT_EQ(mine.share.images.size(), 1);
    EXPECT_EQ(mine.share.images.front().size(), picture.size());
    EXPECT_EQ(minePosts.posts, 1);
    EXPECT_EQ(mine.preferences.integer(QStringLiteral("imageGenerated")), 1);
    EXPECT_TRUE(other.share.images.isEmpty());
    EXPECT_EQ(otherPosts.posts, 0);
    EXPECT_FALSE(other.preferences.contains(QStringLiteral("imageGenerated")));

    // Without a window the sheet presents nothing and posts nothing; the image still counts as handed over.
    mine.share.hasWindow = false;
    tool.saveImage();
    EXPECT_EQ(mine.share.images.size(), 1);
    EXPECT_EQ(minePosts.posts, 1);
    EXPECT_EQ(mine.preferences.integer(QStringLiteral("imageGenerated")), 2);
}

}  // namespace
