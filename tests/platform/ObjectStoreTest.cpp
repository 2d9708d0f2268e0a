/*
 * Exercises platform::ObjectStore, a keyed store that keeps each entry as a file in one folder,
 * with every case building its store inside a fresh QTemporaryDir. Helpers build Options for a
 * given directory and folder, turn a thrown ObjectStore::Error into its Kind so failures compare
 * as plain values, draw a four-colour picture, and plant raw files the store did not write. The
 * fixture clears Paths overrides after each test, so a case that moves the Paths root cannot
 * affect the next. Cases cover round-trips across a reopen, directory resolution, age limits, key
 * and folder checks, failed writes, undecodable files and removal.
 */
#include "platform/ObjectStore.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::ObjectStore;
using Kind = ObjectStore::Error::Kind;

// Only directory and folder are set and every other option keeps its default; with the default
// folder, the store's directory is dir + "/Store", as the first test checks.
ObjectStore::Options optionsIn(const QString& dir, const QString& folder = QStringLiteral("Store")) {
    ObjectStore::Options options;
    options.directory = dir;
    options.folder = folder;
    return options;
}

// The kind of error `action` throws, or nothing when it succeeds.
std::optional<Kind> failure(const std::function<void()>& action) {
    // Only ObjectStore::Error is caught; any other exception escapes and fails the test instead of
    // being counted as a kind.
    try {
        action();
    } catch (const ObjectStore::Error& error) {
        return error.kind();
    }
    return std::nullopt;
}

// A 64x48 picture split into 32x24 quadrants: red top-left, green top-right, blue bottom-left,
// white bottom-right. The reopen test samples (8, 8) in the red one and (8, 40) in the blue one.
QImage quadrants() {
    QImage image(64, 48, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 32, 24, Qt::red);
    painter.fillRect(32, 0, 32, 24, Qt::green);
    painter.fillRect(0, 24, 32, 24, Qt::blue);
    painter.fillRect(32, 24, 32, 24, Qt::white);
    return image;
}

// ASSERT_TRUE in a void helper only returns from the helper, so a failed open records a fatal
// failure while the calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ObjectStoreTest : public ::testing::Test {
protected:
    // If the temporary directory could not be made, every path built from it would be meaningless,
    // so the test stops here.
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    void TearDown() override { platform::Paths::clearOverrides(); }
    QTemporaryDir tmp;
};

// One store saves each kind of value inside a scope and a second store on the same folder reads
// them back, so only what reached the disk can pass.
TEST_F(ObjectStoreTest, BytesValuesAndImagesSurviveAReopen) {
    const QJsonObject object{{"name", "Ada"}, {"tags", QJsonArray{1, "two"}}};
    {
        ObjectStore store(optionsIn(tmp.path()));
        // The explicit length of 5 keeps the leading zero byte, where a plain C string would end
        // at it.
        store.saveData(QByteArray("\x00\x01raw", 5), "data");
        store.saveValue(object, "object");
        store.saveValue(QJsonArray{1, 2}, "array");
        store.saveValue(42.5, "number");
        store.saveValue(QStringLiteral("text"), "text");
        store.saveValue(false, "flag");
        store.saveImage(quadrants(), "image");
    }
    ObjectStore reopened(optionsIn(tmp.path()));
    EXPECT_EQ(reopened.directory(), tmp.path() + "/Store");
    EXPECT_EQ(reopened.loadData("data"), QByteArray("\x00\x01raw", 5));
    EXPECT_EQ(reopened.loadValue("object"), QJsonValue(object));
    EXPECT_EQ(reopened.loadValue("array"), QJsonValue(QJsonArray{1, 2}));
    EXPECT_EQ(reopened.loadValue("number"), QJsonValue(42.5));
    EXPECT_EQ(reopened.loadValue("text"), QJsonValue("text"));
    EXPECT_EQ(reopened.loadValue("flag"), QJsonValue(false));

    const QImage image = reopened.loadImage("image");
    ASSERT_EQ(image.size(), QSize(64, 48));
    // The image comes back lossy, so each quadrant is checked by a dominant channel above 200
    // rather than by exact colours.
    EXPECT_GT(qRed(image.pixel(8, 8)), 200);
    EXPECT_GT(qBlue(image.pixel(8, 40)), 200);
    EXPECT_TRUE(reopened.loadData("image").startsWith("\xFF\xD8"));  // stored as JPEG
}

TEST_F(ObjectStoreTest, DefaultOptionsPlaceTheFolderUnderApplicationSupport) {
    platform::Paths::overrideRoot(tmp.path());
    ObjectStore store;
    // With the Paths root overridden and default options, the store goes under ApplicationSupport,
    // in an app folder, inside a folder named Default, and it exists as soon as the store is
    // built.
    EXPECT_EQ(store.directory(), tmp.path() + "/ApplicationSupport/org.example.lumaveil/Default");
    EXPECT_TRUE(QFileInfo(store.directory()).isDir());
    // Neither group nor others may read the folder; only its owner can.
    EXPECT_EQ(QFileInfo(store.directory()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(ObjectStoreTest, AnExplicitDirectoryReplacesTheBase) {
    // When both directory and baseDirectory are given, directory wins and folder "f" goes inside
    // it.
    ObjectStore::Options options = optionsIn(tmp.path() + "/explicit", "f");
    options.baseDirectory = tmp.path() + "/base";
    EXPECT_EQ(ObjectStore(options).directory(), tmp.path() + "/explicit/f");
    // A directory that is set but empty is treated as absent, so the base is used.
    options.directory = QString();
    EXPECT_EQ(ObjectStore(options).directory(), tmp.path() + "/base/f");
    options.baseDirectory.reset();
    options.directory.reset();
    // With neither directory nor base given, the test expects building the store to throw an io
    // error.
    EXPECT_EQ(failure([&] { ObjectStore{options}; }), Kind::io);
}

TEST_F(ObjectStoreTest, AnEntryIsFreshWhileItsAgeIsAtMostTheMaximum) {
    ObjectStore store(optionsIn(tmp.path()));
    store.saveData("v", "k");
    const QString path = store.directory() + "/k";
    const QDateTime written = QFileInfo(path).lastModified();
    while (written.msecsTo(QDateTime::currentDateTime()) < 1) QThread::usleep(200);
    // A limit of 0 seconds makes any positive age expired, while 3600 seconds and no limit both
    // return the value.
    EXPECT_EQ(failure([&] { store.loadData("k", 0.0); }), Kind::expired);
    EXPECT_EQ(store.loadData("k", 3600.0), "v");
    EXPECT_EQ(store.loadData("k"), "v");

    // An entry written two hours ago, as a later run finds it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Setting the modification time 7200 seconds back and opening a new store shows that age is
    // read from the file: 7200 > 3600 is expired, while 7200 <= 7300 is fresh.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
    file.close();
    ObjectStore later(optionsIn(tmp.path()));
    EXPECT_EQ(failure([&] { later.loadValue("k", 3600.0); }), Kind::expired);
    EXPECT_EQ(later.loadData("k", 7300.0), "v");
}

TEST_F(ObjectStoreTest, KeysThatAreNotPlainFileNamesAreRefused) {
    ObjectStore store(optionsIn(tmp.path()));
    // Empty, dot and dot-dot names, paths with a forward or back slash, an absolute path, and a
    // name holding a NUL character.
    const QString badKeys[] = {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", QString("a") + QChar(0) + "b"};
    for (const QString& key : badKeys) {
        EXPECT_EQ(failure([&] { store.saveData("x", key); }), Kind::invalidKey) << key.toStdString();
        EXPECT_EQ(failure([&] { store.saveImage(quadrants(), key); }), Kind::invalidKey);
        EXPECT_EQ(failure([&] { store.loadData(key); }), Kind::invalidKey);
        EXPECT_EQ(failure([&] { store.remove(key); }), Kind::invalidKey);
        // exists reports false for a refused key rather than throwing.
        EXPECT_FALSE(store.exists(key));
    }
    // No refused key created anything, either beside the store's folder or inside it.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"Store"});
    EXPECT_TRUE(QDir(store.directory()).isEmpty());
    EXPECT_EQ(failure([&] { store.saveData("x", "..x"); }), std::nullopt);  // dots inside a name are fine
}

TEST_F(ObjectStoreTest, FolderNamesMayNotLeaveTheirBase) {
    const struct {
        const char* folder;
        bool accepted;
    } cases[] = {{"a/b", true}, {"a/../b", true}, {"", true}, {"../x", false}, {"a/../../x", false}, {"..", false}};
    for (const auto& c : cases) {
        const auto error = failure([&] { ObjectStore{optionsIn(tmp.path() + "/base", c.folder)}; });
        EXPECT_EQ(error, c.accepted ? std::nullopt : std::optional(Kind::invalidKey)) << c.folder;
    }
    // A refused folder creates nothing; this checks the place ../x would reach from base.
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/x"));
}

TEST_F(ObjectStoreTest, AFailedWriteLeavesTheOldEntryWhole) {
    ObjectStore store(optionsIn(tmp.path()));
    store.saveData("old entry", "k");
    // Swap the folder for a plain file, so the write has nowhere to go.
    const QString dir = store.directory();
    // The folder is moved aside with its old file, and a plain file put at the folder's path gives
    // the write nowhere to go.
    ASSERT_TRUE(QDir().rename(dir, dir + ".away"));
    writeFile(dir, "in the way");
    EXPECT_EQ(failure([&] { store.saveData("new entry", "k"); }), Kind::io);
    ASSERT_TRUE(QFile::remove(dir));
    ASSERT_TRUE(QDir().rename(dir + ".away", dir));

    // The store that saw the failed write and a fresh store both read the old bytes, so the
    // failure replaced nothing.
    EXPECT_EQ(store.loadData("k"), "old entry");
    EXPECT_EQ(ObjectStore(optionsIn(tmp.path())).loadData("k"), "old entry");
    // Only k is left, so the failed write left no partial file beside it.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"k"});
}

TEST_F(ObjectStoreTest, CorruptTruncatedOrForeignFilesAreMisses) {
    {
        ObjectStore writer(optionsIn(tmp.path()));
        writer.saveImage(quadrants().scaled(640, 480), "truncated");
    }
    const QString dir = tmp.path() + "/Store";
    QFile jpeg(dir + "/truncated");
    ASSERT_TRUE(jpeg.open(QIODevice::ReadWrite));
    ASSERT_TRUE(jpeg.resize(jpeg.size() - 40));  // cut inside the picture data, past every header
    jpeg.close();
    // Files planted by hand: garbage bytes, unterminated JSON, two JSON values joined by a comma,
    // and an empty file.
    writeFile(dir + "/garbage", "\x89PNG\r\n\x1a\n not really");
    writeFile(dir + "/halfjson", "{\"a\": [1, 2");
    writeFile(dir + "/twovalues", "1, 2");
    writeFile(dir + "/empty", "");
    QDir().mkpath(dir + "/adir");

    ObjectStore store(optionsIn(tmp.path()));
    // A file that exists but cannot be decoded as the requested kind is a decode error, for images
    // and values alike.
    EXPECT_EQ(failure([&] { store.loadImage("truncated"); }), Kind::decode);
    EXPECT_EQ(failure([&] { store.loadImage("garbage"); }), Kind::decode);
    EXPECT_EQ(failure([&] { store.loadValue("garbage"); }), Kind::decode);
    EXPECT_EQ(failure([&] { store.loadValue("halfjson"); }), Kind::decode);
    EXPECT_EQ(failure([&] { store.loadValue("twovalues"); }), Kind::decode);
    EXPECT_EQ(failure([&] { store.loadValue("empty"); }), Kind::decode);
    EXPECT_EQ(failure([&] { store.loadImage("empty"); }), Kind::decode);
    // A directory at a key's path counts as a missing entry, not an io error, and exists reports
    // false for it.
    EXPECT_EQ(failure([&] { store.loadData("adir"); }), Kind::notFound);
    EXPECT_FALSE(store.exists("adir"));
    EXPECT_EQ(failure([&] { store.loadData("missing"); }), Kind::notFound);
}

TEST_F(ObjectStoreTest, RemoveForgetsTheEntryInMemoryAndOnDisk) {
    ObjectStore store(optionsIn(tmp.path()));
    store.saveData("v", "k");
    EXPECT_TRUE(store.exists("k"));
    store.remove("k");
    EXPECT_FALSE(store.exists("k"));
    EXPECT_FALSE(QFileInfo::exists(store.directory() + "/k"));
    EXPECT_EQ(failure([&] { store.loadData("k"); }), Kind::notFound);
    // Removing a key that is already gone does not throw.
    EXPECT_EQ(failure([&] { store.remove("k"); }), std::nullopt);
}

}  // namespace
