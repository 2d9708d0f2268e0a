/*
 * Tests UserDefaults, a preference store kept in a CBOR file that is reread on each open. Values
 * are set through one set() overload family and read back by typed opt* getters, which give no
 * value when the stored type doesn't fit, and by fallback getters that give zero or false.
 * Reopening a fresh instance on the same path is how persistence is checked. The tests also cover
 * corrupt files moved aside with a ".corrupt" suffix, a FIFO in the file's place, and a write into
 * an unusable folder that must leave the old file intact.
 */
#include "platform/Console.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <limits>
#include <memory>

namespace {

using platform::UserDefaults;

class UserDefaultsTest : public ::testing::Test {
protected:
    // The file sits in a subfolder that doesn't exist yet, so the store must make it on the first
    // write.
    QString file() const { return dir.filePath("prefs/preferences.cbor"); }
    // Each call builds a new instance, which reads the file anew.
    std::unique_ptr<UserDefaults> open() const { return std::make_unique<UserDefaults>(file()); }
    QTemporaryDir dir;
};

TEST_F(UserDefaultsTest, EveryTypeSurvivesAReopenWithItsType) {
    {
        auto store = open();
        store->set("onboarded", true);
        store->set("imageGenerated", 42);
        // 2^40 is beyond 32 bits, checking that integers keep 64-bit range.
        store->set("big", qint64(1) << 40);
        store->set("highlightOpacity", 0.3);
        // A whole 1.0 must reopen as a double, not be narrowed into an integer.
        store->set("wholeDouble", 1.0);
        store->set("redactColorHex", "FF0000");
        // Three bytes including a zero and 0xff, which a text path would garble.
        store->set("blob", QByteArray("\x00\x01\xff", 3));
        store->set("langs", QStringList{"English - United States", "French - France"});
        store->set("mixed", QVariantList{1, 2.5, "three", true});
        store->set("dict", QVariantMap{{"count", 3}, {"name", "x"}, {"ratio", 0.5}});
    }
    auto store = open();
    EXPECT_EQ(store->optBool("onboarded"), true);
    EXPECT_EQ(store->optInt("imageGenerated"), 42);
    EXPECT_EQ(store->optInt("big"), qint64(1) << 40);
    EXPECT_EQ(store->optDouble("highlightOpacity"), 0.3);
    EXPECT_EQ(store->object("wholeDouble").typeId(), QMetaType::Double);
    EXPECT_EQ(store->optString("redactColorHex"), QString("FF0000"));
    EXPECT_EQ(store->optData("blob"), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(store->optStringArray("langs"), (QStringList{"English - United States", "French - France"}));

    const QVariantList mixed = store->optArray("mixed").value();
    ASSERT_EQ(mixed.size(), 4);
    // Integers inside lists come back as LongLong whatever width they were set with.
    EXPECT_EQ(mixed[0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(mixed[1].typeId(), QMetaType::Double);
    EXPECT_EQ(mixed[2].typeId(), QMetaType::QString);
    EXPECT_EQ(mixed[3].typeId(), QMetaType::Bool);

    const QVariantMap dict = store->optDictionary("dict").value();
    EXPECT_EQ(dict.value("count").typeId(), QMetaType::LongLong);
    EXPECT_EQ(dict.value("ratio").toDouble(), 0.5);
    EXPECT_EQ(dict.value("name").toString(), "x");
}

TEST_F(UserDefaultsTest, AbsentOrOfAnotherTypeReadsAsNoValue) {
    auto store = open();
    store->set("strikeSize", "1.5");  // text is never a number
    store->set("flag", 1);            // a number is not a Boolean
    store->set("name", 3.0);
    store->set("half", 2.5);
    store->set("whole", 8.0);
    store->set("count", 7);

    // Each read asks for a type other than the one stored, or for a key that is absent.
    EXPECT_FALSE(store->optDouble("strikeSize"));
    EXPECT_FALSE(store->optInt("strikeSize"));
    EXPECT_FALSE(store->optBool("flag"));
    EXPECT_FALSE(store->optString("name"));
    EXPECT_FALSE(store->optDouble("missing"));
    EXPECT_FALSE(store->optArray("count"));
    EXPECT_FALSE(store->optDictionary("count"));
    EXPECT_FALSE(store->optData("strikeSize"));
    EXPECT_FALSE(store->optInt("half"));      // a fractional double is no integer
    EXPECT_EQ(store->optInt("whole"), 8);     // a whole double is
    EXPECT_EQ(store->optDouble("count"), 7.0);  // and an integer reads as a double
}

TEST_F(UserDefaultsTest, FallbackReadsAndRemoval) {
    auto store = open();
    // With no value stored the fallback getters give false and zero instead of no value.
    EXPECT_FALSE(store->boolValue("onboarded"));
    EXPECT_EQ(store->integer("shareCount"), 0);
    EXPECT_EQ(store->doubleValue("imageHeight"), 0.0);
    store->set("shareCount", 2);
    EXPECT_TRUE(store->contains("shareCount"));
    store->remove("shareCount");
    EXPECT_FALSE(store->contains("shareCount"));
    // A fresh instance confirms that removal reached the file.
    EXPECT_FALSE(open()->contains("shareCount"));
}

TEST_F(UserDefaultsTest, StringArrayWithAForeignElementIsNoStringArray) {
    auto store = open();
    store->set("langs", QVariantList{"English - United States", 4});
    // One integer among strings is enough to refuse the string-array read, while the general array
    // read still works.
    EXPECT_FALSE(store->optStringArray("langs"));
    EXPECT_TRUE(store->optArray("langs"));
}

TEST_F(UserDefaultsTest, NonFiniteDoublesSurvive) {
    {
        auto store = open();
        store->set("nan", std::numeric_limits<double>::quiet_NaN());
        store->set("inf", std::numeric_limits<double>::infinity());
    }
    auto store = open();
    // value() would throw if the read gave nothing, so these also check that the values are
    // present.
    EXPECT_TRUE(std::isnan(store->optDouble("nan").value()));
    EXPECT_TRUE(std::isinf(store->optDouble("inf").value()));
    // Infinity is not a whole number, so no integer reading exists for it.
    EXPECT_FALSE(store->optInt("inf"));
}

struct CorruptCase {
    const char* name;
    QByteArray bytes;
};

class CorruptFile : public UserDefaultsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFile, LeavesDefaultsAConsoleLineAndTheFileAside) {
    open()->set("seed", 1);  // creates the folder
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The case's bytes replace the whole file before the next open reads it.
        f.write(GetParam().bytes);
    }
    platform::ConsoleCapture console;
    auto store = open();
    EXPECT_FALSE(store->contains("seed"));
    // The console line has the cause appended after the prefix.
    EXPECT_TRUE(console.contains("Error reading preferences, using defaults: "));
    // The bad file is kept next to the path under a ".corrupt" suffix rather than deleted.
    EXPECT_TRUE(QFile::exists(file() + ".corrupt"));

    store->set("after", true);  // the store works on, from a fresh file
    // A fresh instance reads the value back, so the write landed in a new, readable file.
    EXPECT_EQ(open()->optBool("after"), true);
}

// Cases are named after the kind of damage they hold.
INSTANTIATE_TEST_SUITE_P(Table, CorruptFile,
                         ::testing::Values(CorruptCase{"garbage", QByteArray("not cbor at all \xff\xfe", 18)},
                                           CorruptCase{"truncated", QByteArray("\xa2\x63", 2)},
                                           CorruptCase{"array", QByteArray("\x82\x01\x02", 3)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO where the preferences file belongs would block the start-up read for good.
TEST_F(UserDefaultsTest, AFifoInPlaceOfTheFileLeavesDefaultsAndIsReplacedOnTheNextWrite) {
    open()->set("seed", 1);  // creates the folder
    ASSERT_TRUE(QFile::remove(file()));
    // The regular file is swapped for a FIFO with no writer, which a plain open would wait on
    // forever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);
    platform::ConsoleCapture console;
    auto store = open();
    EXPECT_FALSE(store->contains("seed"));
    EXPECT_TRUE(console.contains("Error reading preferences: not a regular file"));

    store->set("after", true);
    // The next write leaves a regular file at the path in place of the FIFO.
    EXPECT_TRUE(QFileInfo(file()).isFile());
    EXPECT_EQ(open()->optBool("after"), true);
}

TEST_F(UserDefaultsTest, WriteIsAtomicAndAFailedWriteIsReported) {
    auto store = open();
    store->set("a", 1);
    // Make the folder unusable: a failed write must not corrupt or lose the previous file.
    const QString folder = dir.filePath("prefs");
    // The old folder moves aside with its file, and a plain file takes its name so nothing can be
    // written under it.
    ASSERT_TRUE(QFile::rename(folder, folder + ".moved"));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    platform::ConsoleCapture console;
    store->set("b", 2);
    // The failure is kept for lastWriteError as well as logged.
    EXPECT_FALSE(store->lastWriteError().isEmpty());
    EXPECT_TRUE(console.contains("Error writing preferences: "));
    // The value written before the failure is still readable from the moved file.
    EXPECT_EQ(UserDefaults(dir.filePath("prefs.moved/preferences.cbor")).optInt("a"), 1);
}

}  // namespace
