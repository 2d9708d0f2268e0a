/*
 * Tests how ResourceBundle picks its folder: find walks optional candidate folders in order and
 * returns the path of the first one holding a directory named bundleFileName(), locate ends the
 * process when none does, and moduleBundle gives one shared bundle from the app's built resources.
 * The fixture makes three temporary folders per test, and makeBundle creates the bundle directory
 * inside any of them.
 */
#include "services/ResourceBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace quaystone;

class ResourceBundleTest : public ::testing::Test {
protected:
    // ASSERT in SetUp stops the test before its body when a temporary folder could not be made.
    void SetUp() override {
        for (QTemporaryDir* d : {&first, &second, &third}) ASSERT_TRUE(d->isValid());
    }
    // Returns the bundle path that find is expected to report. It uses EXPECT because gtest's
    // ASSERT works only in functions returning void.
    static QString makeBundle(const QTemporaryDir& folder) {
        const QString path = folder.filePath(ResourceBundle::bundleFileName());
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    QTemporaryDir first, second, third;
};

TEST_F(ResourceBundleTest, TheFirstCandidateHoldingTheBundleWins) {
    const QString inSecond = makeBundle(second);
    const QString inThird = makeBundle(third);
    EXPECT_EQ(ResourceBundle::find({first.path(), second.path(), third.path()}), inSecond);
    // The list's order decides, not the folders' own order: third, listed before second, wins, and
    // nullopt entries are passed over.
    EXPECT_EQ(ResourceBundle::find({std::nullopt, third.path(), second.path()}), inThird)
        << "absent: skipped";
    // With no listed folder holding the bundle, or with no folders at all, find gives nullopt.
    EXPECT_EQ(ResourceBundle::find({first.path(), std::nullopt}), std::nullopt);
    EXPECT_EQ(ResourceBundle::find({}), std::nullopt);

    // A plain file with the bundle's name in first must not count, so the search goes on to
    // second.
    QFile plainFile(first.filePath(ResourceBundle::bundleFileName()));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    EXPECT_EQ(ResourceBundle::find({first.path(), second.path()}), inSecond)
        << "a file of that name is no bundle";
}

// The Qt resource root ":" comes first and the application's folder last; the middle entry is not
// pinned here. Because ":" already holds the bundle, it wins over the temporary folder.
TEST_F(ResourceBundleTest, TheAppsResourcesComeFirst) {
    const auto candidates = ResourceBundle::candidateFolders();
    ASSERT_EQ(candidates.size(), 3);
    EXPECT_EQ(candidates[0], QStringLiteral(":"));
    EXPECT_EQ(candidates[2], QCoreApplication::applicationDirPath());
    makeBundle(first);
    EXPECT_EQ(ResourceBundle::find({candidates[0], first.path()}),
              QStringLiteral(":/Quaystone_Quaystone.bundle"));
}

TEST_F(ResourceBundleTest, NoBundleStopsTheProcess) {
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    // locate must end the process with a message naming the bundle.
    EXPECT_DEATH(ResourceBundle::locate({std::nullopt, first.path()}),
                 "unable to find bundle named Quaystone_Quaystone");
}

TEST(ModuleBundle, FindsTheLibrarysPicturesInTheBuiltResources) {
    const ResourceBundle& bundle = moduleBundle();
    EXPECT_EQ(&moduleBundle(), &bundle) << "found once";
    EXPECT_EQ(bundle.path(), QStringLiteral(":/Quaystone_Quaystone.bundle"));
    // Each listed picture under Memoji/ loads and comes back at the asked 40 by 40 size, while an
    // unknown name gives a null image.
    for (const char* name : {"male6", "female3", "male7", "female5", "female1"}) {
        const QImage avatar = bundle.image(QStringLiteral("Memoji/") + QLatin1String(name), QSize(40, 40));
        EXPECT_EQ(avatar.size(), QSize(40, 40)) << name;
    }
    EXPECT_TRUE(bundle.image(QStringLiteral("Memoji/nobody")).isNull());
}

}  // namespace
