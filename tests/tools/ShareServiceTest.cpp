#include "tools/ToolCommands.h"
#include "support/RecordingShareService.h"
#include "tools/ShareService.h"

#include <QImage>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace lumaveil;
using platform::NotificationCenter;

TEST(ShareService, WithoutAWindowNothingIsPresentedOrPosted) {
    QObject observer;
    int shared = 0;
    NotificationCenter::defaultCenter().addObserver(&observer, ToolNotification::photoShared,
                                                    [&](const platform::Notification&) { ++shared; });
    std::optional<bool> outcome;
    shareImage(QImage(4, 4, QImage::Format_RGB32), [&](bool completed) { outcome = completed; });
    EXPECT_EQ(outcome, false);  // the default service has no window: completion at once
    EXPECT_EQ(shared, 0);

    testsupport::RecordingShareService fake;
    shareImage(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(fake.images.size(), 1);
    EXPECT_EQ(shared, 1);
}

}  // namespace
