/*
 * Tests platform::Paths, a static resolver of per-user locations. It covers defaults built from
 * XDG environment variables, a root override that moves every location, per-location overrides and
 * unavailable locations, group containers looked up by identifier, and creation of owner-only
 * folders. Overrides apply to the whole process, so the fixture clears them after each test.
 */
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
    // XDG_DATA_HOME must be set in the test environment; the cache, config and runtime variables
    // are read without a check.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(data.isEmpty());
    // Documents, group containers and ApplicationSupport all sit under the data home's lumaveil
    // folder, while caches, config and runtime each get a lumaveil folder under their own
    // variable.
    EXPECT_EQ(Paths::documentsDir().value(), data + "/lumaveil/Documents");
    EXPECT_EQ(Paths::appGroupDir().value(), data + "/lumaveil/app-groups/group.org.example.lumaveil");
    EXPECT_EQ(Paths::applicationSupportDir().value(), data + "/lumaveil/ApplicationSupport");
    EXPECT_EQ(Paths::cachesDir().value(), qEnvironmentVariable("XDG_CACHE_HOME") + "/lumaveil");
    EXPECT_EQ(Paths::configDir().value(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/lumaveil");
    EXPECT_EQ(Paths::runtimeDir().value(), qEnvironmentVariable("XDG_RUNTIME_DIR") + "/lumaveil");
}

TEST_F(PathsTest, RootOverridePutsEveryLocationBelowIt) {
    // Under a root override, each location becomes a fixed named child of the root, such as
    // Documents or Runtime.
    Paths::overrideRoot("/tmp/lumaveil-test-root");
    EXPECT_EQ(Paths::documentsDir().value(), "/tmp/lumaveil-test-root/Documents");
    EXPECT_EQ(Paths::runtimeDir().value(), "/tmp/lumaveil-test-root/Runtime");
}

TEST_F(PathsTest, SingleOverridesAndUnavailableLocations) {
    Paths::overrideRoot("/tmp/r");
    // A single-location override beats the root, an unavailable location gives an empty optional,
    // and untouched locations still follow the root; clearOverrides undoes all of this.
    Paths::overrideLocation(Paths::Location::Caches, "/tmp/elsewhere");
    Paths::makeUnavailable(Paths::Location::Documents);
    EXPECT_EQ(Paths::cachesDir().value(), "/tmp/elsewhere");
    EXPECT_FALSE(Paths::documentsDir().has_value());
    EXPECT_EQ(Paths::configDir().value(), "/tmp/r/Config");
    Paths::clearOverrides();
    EXPECT_TRUE(Paths::documentsDir().has_value());
}

TEST_F(PathsTest, TheAppsOwnGroupContainerIsOneContainerAmongTheOthers) {
    Paths::overrideRoot("/tmp/r");
    EXPECT_EQ(Paths::appGroupIdentifier(), "group.org.example.lumaveil");
    // Other identifiers resolve under the root's app-groups folder. The app's own identifier gives
    // the same answer as appGroupDir, and it is "group." plus whatever setAppIdentifier set.
    EXPECT_EQ(Paths::appGroupContainer("group.other").value(), "/tmp/r/app-groups/group.other");
    EXPECT_EQ(Paths::appGroupContainer(Paths::appGroupIdentifier()), Paths::appGroupDir());
    Paths::setAppIdentifier("com.example.x");
    EXPECT_EQ(Paths::appGroupDir().value(), "/tmp/r/app-groups/group.com.example.x");

    // Tests that move or remove the app's own container keep doing so through the AppGroup location.
    Paths::overrideLocation(Paths::Location::AppGroup, "/tmp/own");
    // Once AppGroup is overridden, looking up the app's own identifier follows that override.
    // Making AppGroup unavailable hides only the app's own container, while making AppGroups
    // unavailable hides the others.
    EXPECT_EQ(Paths::appGroupContainer("group.com.example.x").value(), "/tmp/own");
    Paths::makeUnavailable(Paths::Location::AppGroup);
    EXPECT_FALSE(Paths::appGroupContainer("group.com.example.x").has_value());
    EXPECT_TRUE(Paths::appGroupContainer("group.other").has_value());
    Paths::makeUnavailable(Paths::Location::AppGroups);
    EXPECT_FALSE(Paths::appGroupContainer("group.other").has_value());
}

TEST_F(PathsTest, GroupIdentifiersMustBePlainFileNames) {
    const struct {
        const char* identifier;
        bool hasContainer;
    } cases[] = {
        {"group.a-b_c.9", true}, {"group.", true},  {"", false},         {".", false},         {"..", false},
        {"group/x", false},      {"../x", false},   {"group.\\x", false}, {"group x", false},   {"gr\u00fcn", false},
    };
    // Letters, digits, '.', '-' and '_' pass, and so does a trailing dot; empty and dot names,
    // slashes, backslashes, spaces and a non-ASCII letter are refused.
    Paths::overrideRoot("/tmp/r");
    for (const auto& c : cases)
        EXPECT_EQ(Paths::appGroupContainer(QString::fromUtf8(c.identifier)).has_value(), c.hasContainer) << c.identifier;
    // The NUL case is built separately because a C string literal would end at the NUL.
    EXPECT_FALSE(Paths::appGroupContainer(QString(QChar(0)) + "x").has_value());
}

TEST_F(PathsTest, PrivateFolderIsUserOnly) {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/a/b";
    // Both missing levels, a and then b, are created, and a second call on an existing folder
    // still succeeds.
    ASSERT_TRUE(Paths::ensurePrivateDir(dir));
    const QFileInfo info(dir);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_TRUE(Paths::ensurePrivateDir(dir));
}

}  // namespace
