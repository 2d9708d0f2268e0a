/*
 * Tests AppGroup, which turns a group name into an identifier and hands out a container folder,
 * shared user defaults and storage folders for it. It does so only when the identifier is in the
 * list set through setEntitledIdentifiers; otherwise storage falls back to the ApplicationSupport
 * folder under the test root. The entitled list is process-wide state, so each test sets it first
 * and the fixture puts the default back afterwards.
 */
#include "services/AppGroup.h"

#include "support/TestPaths.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using quaystone::AppGroup;

class AppGroupTest : public testsupport::TestPaths {
protected:
    void TearDown() override {
        // Restores the default entitlement, the app's own group identifier alone, before the base
        // class tears down the temporary root, so a test that changes the list cannot leak into
        // the next one.
        AppGroup::setEntitledIdentifiers({platform::Paths::appGroupIdentifier()});
        TestPaths::TearDown();
    }
};

TEST_F(AppGroupTest, ANameGetsTheGroupPrefix) {
    EXPECT_EQ(AppGroup::named("shared").identifier(), "group.shared");
    // The empty name still gets the prefix; a later test shows that such an identifier gets no
    // container.
    EXPECT_EQ(AppGroup::named("").identifier(), "group.");
    EXPECT_EQ(AppGroup("group.org.example.x").identifier(), "group.org.example.x");
}

TEST_F(AppGroupTest, AnEntitledGroupHasAPrivateContainerDefaultsAndStores) {
    AppGroup::setEntitledIdentifiers({"group.shared"});
    const AppGroup group = AppGroup::named("shared");
    const auto container = group.groupContainerURL();
    ASSERT_TRUE(container.has_value());
    EXPECT_EQ(*container, platform::Paths::appGroupContainer("group.shared"));
    EXPECT_EQ(*container, root.path() + "/app-groups/group.shared");
    // The container is made without group-read, other-read or other-execute bits, so other users
    // cannot read or enter it.
    EXPECT_EQ(QFileInfo(*container).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
              0);

    platform::UserDefaults* defaults = group.groupUserDefaults();
    ASSERT_NE(defaults, nullptr);
    EXPECT_TRUE(defaults->filePath().startsWith(*container + "/"));
    defaults->set("seen", true);

    const auto store = group.makeStorage("Cache");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->directory(), *container + "/Cache");

    // Another value with the same identifier reaches the same container, defaults and folders.
    const AppGroup again("group.shared");
    EXPECT_EQ(again.groupContainerURL(), container);
    // Pointer equality: the defaults object is kept per identifier, not per AppGroup value, so a
    // value set through one is seen through the other.
    EXPECT_EQ(again.groupUserDefaults(), defaults);
    EXPECT_EQ(again.groupUserDefaults()->optBool("seen"), true);
    EXPECT_EQ(again.makeStorage("Cache")->directory(), store->directory());
}

TEST_F(AppGroupTest, WithoutEntitlementStoresFallBackToApplicationSupport) {
    AppGroup::setEntitledIdentifiers({"group.shared"});
    const AppGroup group = AppGroup::named("other");
    EXPECT_FALSE(group.groupContainerURL().has_value());
    EXPECT_EQ(group.groupUserDefaults(), nullptr);
    const auto store = group.makeStorage("Cache");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->directory(), root.path() + "/ApplicationSupport/Cache");
    // Falling back must not create the unentitled group's folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/app-groups/group.other"));
}

TEST_F(AppGroupTest, TheAppsOwnGroupIsEntitledByDefaultAndIsTheIntakeFolder) {
    const AppGroup own(platform::Paths::appGroupIdentifier());
    EXPECT_EQ(own.groupContainerURL(), platform::Paths::appGroupDir());
}

TEST_F(AppGroupTest, IdentifiersThatAreNotPlainFileNamesGetNothing) {
    // Each entry breaks a plain-file-name rule: a path separator, a dot name, a byte outside
    // ASCII, or emptiness.
    const QStringList bad = {"group.a/b", "..", ".", "group.a\\b", "group.\xC3\xA9", ""};
    // They are entitled on purpose, so the name itself is the only reason left for the refusal.
    AppGroup::setEntitledIdentifiers(bad);
    for (const QString& identifier : bad) {
        const AppGroup group(identifier);
        EXPECT_FALSE(group.groupContainerURL().has_value()) << identifier.toStdString();
        EXPECT_EQ(group.groupUserDefaults(), nullptr);
    }
    // Not even the parent folder may be created, and the slash in the first entry must not have
    // been followed to make a path.
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/app-groups"));
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/group.a"));
}

TEST_F(AppGroupTest, AStoreFolderThatLeavesItsBaseGivesNoStore) {
    AppGroup::setEntitledIdentifiers({"group.shared"});
    // A folder name whose ".." would resolve outside the container gives a null store rather than
    // a path beyond it.
    EXPECT_EQ(AppGroup::named("shared").makeStorage("../escape"), nullptr);
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/app-groups/escape"));
}

}  // namespace
