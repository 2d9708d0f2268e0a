#include "platform/Paths.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::Paths;

class PathsTest : public ::testing::Test {
protected:
    void TearDown() override { Paths::clearOverrides(); }
};

TEST_F(PathsTest, DefaultsLiveUnderTheXdgFolders) {
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(Paths::documentsDir().value(), data + "/lumaveil/Documents");
    EXPECT_EQ(Paths::appGroupDir().value(), data + "/lumaveil/group");
    EXPECT_EQ(Paths::cachesDir().value(), qEnvironmentVariable("XDG_CACHE_HOME") + "/lumaveil");
    EXPECT_EQ(Paths::configDir().value(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/lumaveil");
    EXPECT_EQ(Paths::runtimeDir().value(), qEnvironmentVariable("XDG_RUNTIME_DIR") + "/lumaveil");
}

TEST_F(PathsTest, RootOverridePutsEveryLocationBelowIt) {
    Paths::overrideRoot("/tmp/lumaveil-test-root");
    EXPECT_EQ(Paths::documentsDir().value(), "/tmp/lumaveil-test-root/Documents");
    EXPECT_EQ(Paths::runtimeDir().value(), "/tmp/lumaveil-test-root/Runtime");
}

TEST_F(PathsTest, SingleOverridesAndUnavailableLocations) {
    Paths::overrideRoot("/tmp/r");
    Paths::overrideLocation(Paths::Location::Caches, "/tmp/elsewhere");
    Paths::makeUnavailable(Paths::Location::Documents);
    EXPECT_EQ(Paths::cachesDir().value(), "/tmp/elsewhere");
    EXPECT_FALSE(Paths::documentsDir().has_value());
    EXPECT_EQ(Paths::configDir().value(), "/tmp/r/Config");
    Paths::clearOverrides();
    EXPECT_TRUE(Paths::documentsDir().has_value());
}

TEST_F(PathsTest, PrivateFolderIsUserOnly) {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/a/b";
    ASSERT_TRUE(Paths::ensurePrivateDir(dir));
    const QFileInfo info(dir);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_TRUE(Paths::ensurePrivateDir(dir));
}

}  // namespace
