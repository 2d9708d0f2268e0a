#include "platform/CheckedFile.h"
#include "platform/NamedPasteboard.h"
#include "platform/ObjectStore.h"
#include "platform/Paths.h"
#include "platform/ShareSheet.h"
#include "platform/UserDefaults.h"
#include "support/TinyDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::CheckedFile;
using Step = CheckedFile::Step;

const QByteArray oldBytes = QByteArrayLiteral("the old content, which must survive\n");
const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writePlain(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Only the named files: a failed write leaves no new file behind.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Makes one step fail with `error` for every write until destroyed.
struct InjectedFault {
    InjectedFault(Step failing, int error) {
        CheckedFile::setFaultHook([failing, error](Step step, const QString&) { return step == failing ? error : 0; });
    }
    ~InjectedFault() { CheckedFile::setFaultHook({}); }
};

struct FaultCase {
    const char* name;
    Step step;
    int error;
};

class CheckedFileFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(CheckedFileFaults, AFailedStepKeepsTheOldFileByteForByteAndSaysWhy) {
    const QString target = dir.filePath("entry");
    writePlain(target, oldBytes);
    InjectedFault fault(GetParam().step, GetParam().error);

    QString error;
    EXPECT_FALSE(CheckedFile::writeWhole(target, QByteArray(100000, 'n'), &error));
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(GetParam().error)));
    EXPECT_EQ(readAll(target), oldBytes);
    EXPECT_EQ(namesIn(dir.path()), QStringList{"entry"});
}

TEST_P(CheckedFileFaults, AFailedFirstWriteLeavesNoFileAtAll) {
    const QString target = dir.filePath("fresh");
    InjectedFault fault(GetParam().step, GetParam().error);
    QString error;
    EXPECT_FALSE(CheckedFile::writeWhole(target, QByteArrayLiteral("new"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(namesIn(dir.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryStep, CheckedFileFaults,
                         ::testing::Values(FaultCase{"openRefused", Step::open, EACCES},
                                           FaultCase{"diskFullOnWrite", Step::write, ENOSPC},
                                           FaultCase{"quotaOnSync", Step::sync, EDQUOT},
                                           FaultCase{"ioErrorOnSync", Step::sync, EIO},
                                           FaultCase{"diskFullOnClose", Step::close, ENOSPC},
                                           FaultCase{"renameRefused", Step::rename, EPERM}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckedFile, AGoodWriteReplacesTheFileAndKeepsItsPermissions) {
    QTemporaryDir dir;
    const QString target = dir.filePath("entry");
    writePlain(target, oldBytes);
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    QString error;
    ASSERT_TRUE(CheckedFile::writeWhole(target, QByteArrayLiteral("new"), &error)) << error.toStdString();
    EXPECT_EQ(readAll(target), "new");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(namesIn(dir.path()), QStringList{"entry"});

    ASSERT_TRUE(CheckedFile::writeWhole(target, QByteArrayLiteral("private"), &error, QFileDevice::ReadOwner));
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0400u);
}

TEST(CheckedFile, ALinkInPlaceOfTheTargetIsReplacedNotWrittenThrough) {
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath("elsewhere");
    writePlain(elsewhere, oldBytes);
    const QString target = dir.filePath("entry");
    ASSERT_TRUE(QFile::link(elsewhere, target));
    ASSERT_TRUE(CheckedFile::writeWhole(target, QByteArrayLiteral("new")));
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(readAll(elsewhere), oldBytes);
}

TEST(CheckedFile, ACancelledOrAbandonedFileNeverReachesTheTarget) {
    QTemporaryDir dir;
    const QString target = dir.filePath("entry");
    writePlain(target, oldBytes);
    {
        CheckedFile file(target);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half"));
    }
    EXPECT_EQ(readAll(target), oldBytes);
    CheckedFile file(target);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("half"));
    file.cancel();
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(readAll(target), oldBytes);
    EXPECT_EQ(namesIn(dir.path()), QStringList{"entry"});
}

// Every writer of the platform goes through the checked write: each is run against a disk that fails
// and must report why while its old file stays as it was.
struct Writer {
    const char* name;
    QString file;  // relative to the folder
    // Writes something new into `folder`; returns the reason it gives for a failure, empty on success.
    std::function<QString(const QString& folder)> write;
};

QImage noise(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.setPixel(x, y, QRandomGenerator::global()->generate());
    return image;
}

std::vector<Writer> writers() {
    return {
        {"ShareSheetSaveAs", "picture.png",
         [](const QString& folder) {
             QString error;
             const bool saved = platform::ShareSheet::saveImage(noise(64), folder + "/picture.png", &error);
             return saved ? QString() : error;
         }},
        {"UserDefaults", "preferences.cbor",
         [](const QString& folder) {
             platform::UserDefaults store(folder + "/preferences.cbor");
             store.set("blob", QByteArray(64 * 1024, 'x'));
             EXPECT_EQ(store.optData("blob"), QByteArray(64 * 1024, 'x')) << "the change stays for this run";
             return store.lastWriteError();
         }},
        {"ObjectStore", "store/key",
         [](const QString& folder) {
             platform::ObjectStore::Options options;
             options.directory = folder;
             options.folder = "store";
             platform::ObjectStore store(options);
             try {
                 store.saveData(QByteArray(64 * 1024, 'x'), "key");
             } catch (const platform::ObjectStore::Error& error) {
                 EXPECT_EQ(error.kind(), platform::ObjectStore::Error::Kind::io);
                 return QString::fromStdString(error.what());
             }
             return QString();
         }},
        {"NamedPasteboard", "runtime/pasteboards/board/image",
         [](const QString& folder) {
             platform::Paths::overrideLocation(platform::Paths::Location::Runtime, folder + "/runtime");
             auto board = platform::NamedPasteboard::openOrCreate("board");
             EXPECT_TRUE(board);
             QString error;
             const bool set = board && board->setImage(noise(64), &error);
             platform::Paths::clearOverrides();
             return set ? QString() : error;
         }},
    };
}

// The old content each writer's file holds before the failing write; the writers that read their
// file back must find a value of theirs there.
QByteArray oldContentFor(const Writer& writer) {
    if (QString(writer.name) == "UserDefaults") return QByteArray::fromHex("a1636f6c6401");  // {"old": 1}
    return oldBytes;
}

class CheckedWriters : public ::testing::TestWithParam<Writer> {};

TEST_P(CheckedWriters, AFullDiskKeepsTheOldFileAndReportsTheSystemsReason) {
    QTemporaryDir dir;
    const Writer& writer = GetParam();
    const QString path = dir.filePath(writer.file);
    writePlain(path, oldContentFor(writer));
    const QStringList before = namesIn(QFileInfo(path).absolutePath());

    for (const Step step : {Step::write, Step::sync}) {
        InjectedFault fault(step, ENOSPC);
        EXPECT_EQ(writer.write(dir.path()), noSpace);
        EXPECT_EQ(readAll(path), oldContentFor(writer));
        EXPECT_EQ(namesIn(QFileInfo(path).absolutePath()), before);
    }
    EXPECT_TRUE(writer.write(dir.path()).isEmpty()) << "with the disk back, the write goes through";
    EXPECT_NE(readAll(path), oldContentFor(writer));
}

INSTANTIATE_TEST_SUITE_P(PlatformWriters, CheckedWriters, ::testing::ValuesIn(writers()),
                         [](const auto& info) { return std::string(info.param.name); });

// The same writers against a real file system of a few kilobytes.
TEST(CheckedWritersOnATinyDisk, EveryWriterKeepsItsOldFileWhenTheDiskIsFull) {
    if (!testsupport::TinyDisk::inside()) return testsupport::TinyDisk::runInside();
    QTemporaryDir mountPoint;
    const testsupport::TinyDisk disk(mountPoint.path());
    if (!disk.mounted()) GTEST_SKIP();
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.name);
        const QString folder = mountPoint.filePath(writer.name);
        const QString path = folder + "/" + writer.file;
        writePlain(path, oldContentFor(writer));
        // The writer's new bytes cannot fit.
        testsupport::TinyDisk::fill(mountPoint.filePath("filler"));
        EXPECT_EQ(writer.write(folder), noSpace);
        EXPECT_EQ(readAll(path), oldContentFor(writer));
        EXPECT_EQ(namesIn(QFileInfo(path).absolutePath()), QStringList{QFileInfo(path).fileName()});
        QFile::remove(mountPoint.filePath("filler"));
        QDir(folder).removeRecursively();
    }
}

}  // namespace
