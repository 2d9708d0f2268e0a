/*
 * Tests the undo-image history kept in the ImageUndo folder under the documents directory. It
 * covers saving JPEG entries named after the clock, listing them newest first, trimming to the
 * eight newest, loading and removing entries, and keeping the folder private. The fixture builds a
 * new ImageSaver on each call to saver(), giving it a clock that reads the fixture's now field
 * along with whatever date reader and remover a test has assigned, so a test changes behaviour by
 * setting those fields before the next call. Failures come back through a callback or as console
 * lines captured by ConsoleCapture. A second fixture turns on background writes, whose pending
 * entries must list, load, trim and cancel as if already on disk.
 */
#include "editor/ImageSaver.h"

#include "platform/CheckedFile.h"
#include "platform/Console.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <map>

namespace {

using lumaveil::ImageSaver;

QImage solid(QColor colour, int w = 16, int h = 12) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Uses lstat, so a symlink reports its own mode rather than its target's. It keeps the permission
// and special bits (07777) and returns -1 when the path can't be examined.
int modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

QStringList names(const QStringList& paths) {
    QStringList out;
    for (const QString& p : paths) out << fileName(p);
    return out;
}

class ImageSaverTest : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
    }

    // The saver under test, with the fixture's clock and whatever reader and remover a test set.
    ImageSaver saver() const {
        // The clock lambda captures this, so it reads now at each call rather than the value it
        // held when the saver was built.
        return ImageSaver([this] { return now; }, dateReader, remover);
    }

    QString folder() { return ImageSaver::undoDirectoryURL().value(); }

    // Saves with the clock at `at`; returns the failure text, empty on success.
    QString saveAt(double at, const QImage& image = solid(Qt::red)) {
        now = at;
        QString failure;
        // An empty failure message is turned into "?", so a failure reported without text still
        // makes the return non-empty and cannot pass for success.
        saver().saveUndoImage(image, [&](const QString& message) { failure = message.isEmpty() ? "?" : message; });
        return failure;
    }

    // Dates by file name, in seconds; entries not in the map have no readable date.
    void useDates(std::map<QString, qint64> seconds) {
        // Stored seconds are multiplied by 1'000'000'000 before being returned, so a map value of
        // 5 comes back as 5'000'000'000. Names missing from the map yield nullopt, the case of an
        // entry whose date can't be read.
        dateReader = ([seconds](const QString& path) -> std::optional<qint64> {
            const auto it = seconds.find(fileName(path));
            if (it == seconds.end()) return std::nullopt;
            return it->second * 1'000'000'000;
        });
    }

    // Writes raw bytes straight into the history folder, bypassing the saver. The default bytes
    // are not an image, so a planted entry can count for listing and trimming yet loads as
    // nothing.
    void plant(const QString& name, const QByteArray& bytes = "not an image") {
        QFile f(folder() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A fixed starting time keeps entry names predictable; each saveAt overwrites it.
    double now = 1700000000.0;
    ImageSaver::CreationDateReader dateReader;
    ImageSaver::EntryRemover remover;
};

TEST_F(ImageSaverTest, FolderIsImageUndoInTheDocumentsFolder) {
    const QString dir = folder();
    EXPECT_EQ(dir, platform::Paths::documentsDir().value() + "/ImageUndo");
    EXPECT_TRUE(QFileInfo(dir).isDir());
}

TEST_F(ImageSaverTest, EntriesAreNamedByTheClockWithAFraction) {
    // Whole seconds are written with a .0 fraction and 1700000001.25 keeps its .25, giving names
    // such as 1700000000.0.jpg. The list comes back newest first.
    EXPECT_EQ(saveAt(1700000000.0), "");
    EXPECT_EQ(saveAt(1700000001.25), "");
    EXPECT_EQ(names(saver().listUndoImages()), (QStringList{"1700000001.25.jpg", "1700000000.0.jpg"}));
}

TEST_F(ImageSaverTest, EntryIsAJpegOfTheImagePixelsAtScaleOne) {
    QImage hiDpi = solid(QColor(200, 40, 40), 40, 30);
    hiDpi.setDevicePixelRatio(2.0);
    // The 40x30 image at ratio 2.0 must come back as 40x30 at ratio 1.0, so the saver writes
    // pixels, not device-independent size. Colours are compared within 8 to allow for JPEG loss.
    ASSERT_EQ(saveAt(1700000000.5, hiDpi), "");
    const QString entry = saver().listUndoImages().value(0);
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(3).startsWith("\xff\xd8\xff"));

    const QImage back = saver().loadUndoImage(entry);
    EXPECT_EQ(back.size(), QSize(40, 30));
    EXPECT_EQ(back.devicePixelRatio(), 1.0);
    const QColor centre = back.pixelColor(20, 15);
    EXPECT_NEAR(centre.red(), 200, 8);
    EXPECT_NEAR(centre.green(), 40, 8);
}

TEST_F(ImageSaverTest, LoadedEntriesAreUpright) {
    QImageWriter writer(folder() + "/1700000000.0.jpg", "jpeg");
    // The rotation is stored as a transformation rather than applied to the pixels, so a 20x10
    // image loading as 10x20 shows that loading applies it.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(solid(Qt::blue, 20, 10)));
    EXPECT_EQ(saver().loadUndoImage(folder() + "/1700000000.0.jpg").size(), QSize(10, 20));
}

TEST_F(ImageSaverTest, NineAdditionsKeepTheEightNewestNewestFirst) {
    // Nine saves at one-second steps. The oldest, 1700000000.0.jpg, is trimmed, leaving 1700000008
    // down to 1700000001.
    for (int i = 0; i < 9; ++i) ASSERT_EQ(saveAt(1700000000.0 + i), "");
    QStringList expected;
    for (int i = 8; i >= 1; --i) expected << QString("%1.0.jpg").arg(1700000000 + i);
    EXPECT_EQ(names(saver().listUndoImages()), expected);
}

TEST_F(ImageSaverTest, TwelvePlantedEntriesAreTrimmedToEightOnTheNextAddition) {
    std::map<QString, qint64> dates;
    for (int i = 0; i < 12; ++i) {
        // Pads i to two digits, giving 1600000000.0.jpg to 1600000011.0.jpg with dates 1000 to
        // 1011. The new entry's date of 5000 is the highest, so it survives along with the seven
        // planted ones dated 1011 down to 1005.
        const QString name = QString("16000000%1.0.jpg").arg(i, 2, 10, QChar('0'));
        plant(name);
        dates[name] = 1000 + i;
    }
    dates["1700000000.0.jpg"] = 5000;
    useDates(dates);
    ASSERT_EQ(saveAt(1700000000.0), "");
    const QStringList kept = names(saver().listUndoImages());
    EXPECT_EQ(kept, (QStringList{"1700000000.0.jpg", "1600000011.0.jpg", "1600000010.0.jpg", "1600000009.0.jpg",
                                 "1600000008.0.jpg", "1600000007.0.jpg", "1600000006.0.jpg", "1600000005.0.jpg"}));
}

TEST_F(ImageSaverTest, TwoSavesAtOneClockReadingGiveTwoEntries) {
    // Both saves read the same clock, yet two distinct entries must result, and the green one,
    // written second, must list first.
    ASSERT_EQ(saveAt(1700000000.5, solid(Qt::red)), "");
    ASSERT_EQ(saveAt(1700000000.5, solid(Qt::green)), "");
    const QStringList entries = saver().listUndoImages();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_NE(entries[0], entries[1]);
    // The later write is the newest.
    EXPECT_GT(saver().loadUndoImage(entries[0]).pixelColor(5, 5).green(), 200);
    EXPECT_GT(saver().loadUndoImage(entries[1]).pixelColor(5, 5).red(), 200);
}

TEST_F(ImageSaverTest, OrderIsByDateThenByTheTimeInTheName) {
    plant("1700000003.0.jpg");
    plant("1700000001.0.jpg");
    plant("1700000002.0.jpg");
    plant("1600000000.0.jpg");
    plant("1500000000.0.jpg");
    // 1700000002 and 1700000001 share date 20, so the time in the name breaks the tie. 1600000000
    // has no date and sorts after every dated entry, even 1500000000 dated 5.
    useDates({{"1700000003.0.jpg", 10}, {"1700000001.0.jpg", 20}, {"1700000002.0.jpg", 20}, {"1500000000.0.jpg", 5}});
    EXPECT_EQ(names(saver().listUndoImages()), (QStringList{"1700000002.0.jpg", "1700000001.0.jpg", "1700000003.0.jpg",
                                                                "1500000000.0.jpg", "1600000000.0.jpg"}));
    // isNewerUndoImage follows the same order. A dated entry is newer than an undated one, and the
    // undated one is not newer than a dated one even though its name has a later time.
    EXPECT_TRUE(saver().isNewerUndoImage(folder() + "/1700000001.0.jpg", folder() + "/1600000000.0.jpg"));
    EXPECT_FALSE(saver().isNewerUndoImage(folder() + "/1600000000.0.jpg", folder() + "/1500000000.0.jpg"));
}

TEST_F(ImageSaverTest, AnUndatedEntryIsTheFirstOneTrimmed) {
    plant("undated.jpg");
    std::map<QString, qint64> dates;
    for (int i = 0; i < 8; ++i) dates[QString("%1.0.jpg").arg(1700000000 + i)] = 100 + i;
    useDates(dates);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(saveAt(1700000000.0 + i), "");
    const QStringList kept = names(saver().listUndoImages());
    EXPECT_EQ(kept.size(), 8);
    EXPECT_FALSE(kept.contains("undated.jpg"));
}

TEST_F(ImageSaverTest, TrimmingStopsWhenDeletionKeepsFailing) {
    for (int i = 0; i < 8; ++i) ASSERT_EQ(saveAt(1700000000.0 + i), "");
    int attempts = 0;
    // The remover always fails. Saving a ninth entry must still succeed, attempt exactly one
    // deletion, and leave all nine listed rather than keep retrying.
    remover = ([&](const QString&, QString* error) {
        ++attempts;
        if (error) *error = "Operation not permitted";
        return false;
    });
    ASSERT_EQ(saveAt(1700000100.0), "");
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(saver().listUndoImages().size(), 9);
}

TEST_F(ImageSaverTest, RemoveAllTriesEveryEntryAndReportsEachFailure) {
    for (int i = 0; i < 4; ++i) ASSERT_EQ(saveAt(1700000000.0 + i), "");
    plant(".keep");
    // Fails for entries whose names end in 1.0.jpg or 3.0.jpg and really deletes the rest.
    // removeAllUndoImages must therefore carry on past a failure and log one line per failed
    // entry.
    remover = ([](const QString& path, QString* error) {
        if (path.endsWith("1.0.jpg") || path.endsWith("3.0.jpg")) {
            *error = QString("\"%1\" couldn't be removed: Operation not permitted").arg(QFileInfo(path).fileName());
            return false;
        }
        return QFile::remove(path);
    });
    platform::ConsoleCapture console;
    saver().removeAllUndoImages();
    QStringList lines = console.lines();
    lines.sort();  // directory order is the file system's
    EXPECT_EQ(lines,
              (QStringList{"Error removing images: \"1700000001.0.jpg\" couldn't be removed: Operation not permitted",
                           "Error removing images: \"1700000003.0.jpg\" couldn't be removed: Operation not permitted"}));
    // Only the two entries whose removal failed remain, still newest first, and the planted hidden
    // file is untouched.
    EXPECT_EQ(names(saver().listUndoImages()), (QStringList{"1700000003.0.jpg", "1700000001.0.jpg"}));
    EXPECT_TRUE(QFile::exists(folder() + "/.keep"));
}

TEST_F(ImageSaverTest, RemoveAllThenSaveLeavesOneEntry) {
    for (int i = 0; i < 5; ++i) ASSERT_EQ(saveAt(1700000000.0 + i), "");
    saver().removeAllUndoImages();
    EXPECT_TRUE(saver().listUndoImages().isEmpty());
    ASSERT_EQ(saveAt(1700000010.0), "");
    EXPECT_EQ(saver().listUndoImages().size(), 1);
}

TEST_F(ImageSaverTest, RemoveNewestDeletesTheFirstEntryAndIsQuietWhenEmpty) {
    platform::ConsoleCapture console;
    // With no entries there is nothing to remove, and nothing is logged.
    saver().removeNewestUndoImage();
    EXPECT_TRUE(console.lines().isEmpty());

    ASSERT_EQ(saveAt(1700000000.0), "");
    ASSERT_EQ(saveAt(1700000001.0), "");
    saver().removeNewestUndoImage();
    EXPECT_EQ(names(saver().listUndoImages()), QStringList{"1700000000.0.jpg"});

    remover = ([](const QString&, QString* error) {
        *error = "busy";
        return false;
    });
    saver().removeNewestUndoImage();
    // The remover's error text follows a fixed prefix in the console line.
    EXPECT_EQ(console.lines(), QStringList{"Error removing the last image: busy"});
}

TEST_F(ImageSaverTest, HiddenEntriesAreNeverListedCountedTrimmedOrDeleted) {
    plant(".keep");
    plant(".DS_Store");
    // Ten saves with two hidden files present still leave eight listed entries, so hidden files
    // are neither counted toward the limit nor trimmed.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(saveAt(1700000000.0 + i), "");
    EXPECT_EQ(saver().listUndoImages().size(), 8);
    saver().removeNewestUndoImage();
    saver().removeAllUndoImages();
    EXPECT_TRUE(saver().listUndoImages().isEmpty());
    EXPECT_TRUE(QFile::exists(folder() + "/.keep"));
    EXPECT_TRUE(QFile::exists(folder() + "/.DS_Store"));
}

TEST_F(ImageSaverTest, APlantedLinkCountsIsNeverFollowedAndIsDeletedItself) {
    const QString outside = root.filePath("outside.jpg");
    ASSERT_TRUE(solid(Qt::yellow).save(outside, "jpeg"));
    const QString link = folder() + "/1800000000.0.jpg";
    // The symlink is named like an entry and points at a JPEG outside the folder. It is listed,
    // yet loading it gives no image, and removal deletes the link while the outside file remains.
    ASSERT_TRUE(QFile::link(outside, link));

    const QStringList entries = saver().listUndoImages();
    ASSERT_EQ(entries, QStringList{link});
    EXPECT_TRUE(saver().loadUndoImage(link).isNull());
    saver().removeAllUndoImages();
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFile::exists(outside));
}

// Nothing in the history folder is removed with its contents: a folder there, even one named like an
// entry, is neither listed nor deleted, and nothing inside it is touched.
TEST_F(ImageSaverTest, APlantedFolderIsNeitherListedNorDeleted) {
    const QString outside = root.filePath("keepme.txt");
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    const QString sub = folder() + "/1800000000.0.jpg";
    // A directory named like an entry, holding a subfolder and a link back to the test root, must
    // be skipped by listing, loading and both removal calls. removeUndoImage reports false for it.
    ASSERT_TRUE(QDir().mkpath(sub + "/inner"));
    ASSERT_TRUE(QFile::link(root.path(), sub + "/escape"));
    EXPECT_TRUE(saver().listUndoImages().isEmpty());
    EXPECT_TRUE(ImageSaver::loadUndoImage(sub).isNull());
    EXPECT_FALSE(saver().removeUndoImage(sub));
    saver().removeAllUndoImages();
    EXPECT_TRUE(QFileInfo(sub + "/inner").isDir());
    EXPECT_TRUE(QFileInfo(sub + "/escape").isSymLink());
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(ImageSaverTest, OnlyEntriesNamedLikeHistoryEntriesAreListedOrDeleted) {
    // Rejected names: one without a .jpg suffix, one without a numeric time, one without a
    // fractional part, one with .jpeg instead of .jpg, and one starting with a letter. Only the
    // saved 1700000000.25.jpg counts.
    for (const char* name : {"notes.txt", "holiday.jpg", "1700000000.jpg", "12.5.jpeg", "x1.0.jpg"}) plant(name);
    ASSERT_EQ(saveAt(1700000000.25), "");
    EXPECT_EQ(names(saver().listUndoImages()), QStringList{"1700000000.25.jpg"});
    saver().removeAllUndoImages();
    EXPECT_TRUE(saver().listUndoImages().isEmpty());
    for (const char* name : {"notes.txt", "holiday.jpg", "1700000000.jpg", "12.5.jpeg", "x1.0.jpg"})
        EXPECT_TRUE(QFile::exists(folder() + "/" + name)) << name;
    EXPECT_FALSE(saver().removeUndoImage(folder() + "/notes.txt"));
}

// ---- the history folder itself ----

struct FolderCase {
    const char* name;
    std::function<bool(const QString& path, const QString& target)> plant;  // false: can't be made here
};

// Combines the fixture with a parameter, so each FolderCase puts a different object where the
// history folder belongs.
class HistoryFolderSwap : public ImageSaverTest, public ::testing::WithParamInterface<FolderCase> {};

// What stands where the history folder belongs is moved aside untouched, with a console line, and a fresh
// private folder takes its place; a later intake empties only that.
TEST_P(HistoryFolderSwap, IsMovedAsideAndMadeAfresh) {
    const QString path = platform::Paths::documentsDir().value() + "/ImageUndo";
    // The documents folder is created first so the plant function has a parent to put the link,
    // file or folder into.
    QDir().mkpath(platform::Paths::documentsDir().value());
    const QString target = root.filePath("precious");
    // The target holds a file named like an entry and another in a subfolder. Both must still
    // exist after the swap, so nothing the planted link pointed to was emptied.
    ASSERT_TRUE(QDir().mkpath(target + "/album"));
    for (const QString& name : {QString("1700000000.0.jpg"), QString("album/photo.jpg")}) {
        QFile f(target + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // A plant function returns false when its object can't be made here, and the case is then
    // skipped.
    if (!GetParam().plant(path, target)) GTEST_SKIP() << "needs root";

    platform::ConsoleCapture console;
    saver().removeAllUndoImages();
    // removeAllUndoImages triggers the check. Afterwards exactly one moved-aside entry must exist
    // beside a fresh real directory with mode 0700.
    EXPECT_TRUE(console.contains("The history folder was not a private folder; moved aside to ImageUndo.moved-aside-"));
    const QFileInfo fresh(path);
    EXPECT_TRUE(fresh.isDir() && !fresh.isSymLink());
    EXPECT_EQ(modeOf(path), 0700);
    EXPECT_TRUE(QFile::exists(target + "/1700000000.0.jpg"));
    EXPECT_TRUE(QFile::exists(target + "/album/photo.jpg"));
    const QStringList aside = QDir(platform::Paths::documentsDir().value()).entryList({"ImageUndo.moved-aside-*"},
                                                                                       QDir::AllEntries | QDir::System);
    EXPECT_EQ(aside.size(), 1);
    // A save after the swap lands in the fresh folder, which then holds only that entry.
    ASSERT_EQ(saveAt(1700000001.0), "");
    EXPECT_EQ(saver().listUndoImages().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HistoryFolderSwap,
    ::testing::Values(
        FolderCase{"linkToAFolder", [](const QString& path, const QString& target) { return QFile::link(target, path); }},
        FolderCase{"danglingLink",
                   [](const QString& path, const QString& target) { return QFile::link(target + "/gone", path); }},
        FolderCase{"regularFile",
                   [](const QString& path, const QString&) {
                       QFile f(path);
                       return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
                   }},
        // Someone else's folder: only root can make one, so an ordinary user skips this case.
        FolderCase{"anotherUsersFolder",
                   [](const QString& path, const QString&) {
                       // Creating a folder and handing it to another owner needs uid 0; otherwise
                       // the function returns false and the case is skipped.
                       return ::getuid() == 0 && QDir().mkpath(path) &&
                              ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageSaverTest, FolderAndEntriesAreReadableByTheUserAlone) {
    const QString path = platform::Paths::documentsDir().value() + "/ImageUndo";
    QDir().mkpath(path);
    // The folder starts open to others at 0755. Saving must narrow it to 0700 and create the entry
    // at 0600.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    ASSERT_EQ(saveAt(1700000000.0), "");
    EXPECT_EQ(modeOf(path), 0700);
    EXPECT_EQ(modeOf(path + "/1700000000.0.jpg"), 0600);

    // Background writing is a static setting shared by all savers. The test therefore waits for
    // pending writes and switches back to synchronous before checking the second entry and before
    // later tests run.
    ImageSaver::setWritesInBackground(true);
    ASSERT_EQ(saveAt(1700000001.0), "");
    ImageSaver::waitForPendingWrites();
    ImageSaver::setWritesInBackground(false);
    EXPECT_EQ(modeOf(path + "/1700000001.0.jpg"), 0600);
}

TEST_F(ImageSaverTest, CorruptOrForeignEntriesLoadAsNoImage) {
    // Alongside plain text, an empty file and a missing path, a short header-only file must also
    // load as a null image rather than a partial one.
    const QByteArray truncatedJpeg("\xff\xd8\xff\xe0\x00\x10JFIF", 10);
    for (const auto& [name, bytes] : std::vector<std::pair<QString, QByteArray>>{
             {"1.0.jpg", "plain text"}, {"2.0.jpg", truncatedJpeg}, {"3.0.jpg", QByteArray()}}) {
        plant(name, bytes);
        EXPECT_TRUE(saver().loadUndoImage(folder() + "/" + name).isNull()) << name.toStdString();
    }
    EXPECT_TRUE(saver().loadUndoImage(folder() + "/missing.jpg").isNull());
}

TEST_F(ImageSaverTest, FailureTexts) {
    // A null image cannot be encoded.
    EXPECT_EQ(saveAt(1700000000.0, QImage()), "Failed to convert image to data.");

    // A regular file where the documents folder should be: the write fails with its own text, nothing is
    // added. (One in place of the history folder itself is moved aside.)
    const QString documents = platform::Paths::documentsDir().value();
    // Removes the documents folder and puts an empty regular file at its path, so creating the
    // history folder fails with a system error rather than the documents-access text.
    QDir(documents).removeRecursively();
    {
        QFile blocker(documents);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const QString writeError = saveAt(1700000000.0);
    EXPECT_FALSE(writeError.isEmpty());
    EXPECT_NE(writeError, "Failed to access documents directory.");
    platform::ConsoleCapture console;
    EXPECT_TRUE(saver().listUndoImages().isEmpty());
    // Listing reports its failure as one console line with a fixed prefix and returns nothing.
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.lines()[0].startsWith("Error listing undo images: "));

    // No documents folder at all.
    platform::Paths::makeUnavailable(platform::Paths::Location::Documents);
    EXPECT_EQ(saveAt(1700000000.0), "Failed to access documents directory.");
    EXPECT_TRUE(saver().listUndoImages().isEmpty());
    saver().removeAllUndoImages();
    saver().removeNewestUndoImage();
}

// A full disk shows up at the write or only at the sync; either way nothing is added, no half entry
// stays behind, and the caller hears the system's reason.
TEST_F(ImageSaverTest, AFullDiskAddsNothingAndReportsTheSystemsReason) {
    ASSERT_EQ(saveAt(1700000000.0), "");
    for (const auto step : {platform::CheckedFile::Step::write, platform::CheckedFile::Step::sync}) {
        // The hook returns ENOSPC only at the chosen step and 0 elsewhere. Each pass injects the
        // failure at write, then at sync, and clears the hook before the folder is checked.
        platform::CheckedFile::setFaultHook([step](platform::CheckedFile::Step at, const QString&) {
            return at == step ? ENOSPC : 0;
        });
        EXPECT_EQ(saveAt(1700000001.0), QString::fromLocal8Bit(std::strerror(ENOSPC)));
        platform::CheckedFile::setFaultHook({});
        EXPECT_EQ(names(saver().listUndoImages()), QStringList{"1700000000.0.jpg"});
        // Listing with hidden files included shows that no partial file from the failed write was
        // left behind.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"1700000000.0.jpg"});
    }
}

TEST_F(ImageSaverTest, ASuccessfulSaveNeverCallsTheCallback) {
    // The callback is for failures only, so a successful save must leave it uncalled.
    int calls = 0;
    saver().saveUndoImage(solid(Qt::red), [&](const QString&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(saver().listUndoImages().size(), 1);
}

TEST_F(ImageSaverTest, RealFileDatesOrderEntriesByWriteTime) {
    // No injected dates: the file system's own dates must agree with the order of writing, even when
    // the clock is frozen and the entries are written within the same millisecond.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(saveAt(1700000000.0, solid(QColor(i * 50, 0, 0))), "");
    const QStringList entries = saver().listUndoImages();
    ASSERT_EQ(entries.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(saver().loadUndoImage(entries[i]).pixelColor(5, 5).red(), (4 - i) * 50, 8) << i;
}

}  // namespace

namespace {

// Turns background writes on before each test and off after, since the setting is static and would
// otherwise leak into other tests.
class BackgroundImageSaver : public ImageSaverTest {
protected:
    void SetUp() override {
        ImageSaverTest::SetUp();
        ImageSaver::setWritesInBackground(true);
    }
    void TearDown() override {
        ImageSaver::setWritesInBackground(false);
        ImageSaverTest::TearDown();
    }
    QStringList onDisk() {
        // Lists only regular files by name, so it shows what has actually reached the disk, not
        // pending entries.
        QStringList names = QDir(folder()).entryList(QDir::Files, QDir::Name);
        return names;
    }
};

TEST_F(BackgroundImageSaver, PendingEntriesCountListAndLoadAtOnceThenLandInOrder) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(saveAt(1700000000.0 + i, solid(QColor(80 * i, 0, 0))), "");
    const QStringList listed = saver().listUndoImages();
    EXPECT_EQ(names(listed), (QStringList{"1700000002.0.jpg", "1700000001.0.jpg", "1700000000.0.jpg"}));
    // Before its write finishes, the pending entry loads with exactly 160 red. After it lands, the
    // JPEG version is compared within 8.
    EXPECT_EQ(saver().loadUndoImage(listed[0]).pixelColor(2, 2).red(), 160);

    ImageSaver::waitForPendingWrites();
    // After waiting, all three are on disk, and listing returns the same paths it returned while
    // they were pending.
    EXPECT_EQ(onDisk(), (QStringList{"1700000000.0.jpg", "1700000001.0.jpg", "1700000002.0.jpg"}));
    EXPECT_EQ(saver().listUndoImages(), listed);
    EXPECT_NEAR(saver().loadUndoImage(listed[0]).pixelColor(2, 2).red(), 160, 8);
}

TEST_F(BackgroundImageSaver, RemovingPendingEntriesCancelsTheirWrites) {
    ASSERT_EQ(saveAt(1700000000.0), "");
    ASSERT_EQ(saveAt(1700000001.0), "");
    // Removing the pending newest entry cancels its write, so only 1700000000.0.jpg ever reaches
    // the disk.
    saver().removeNewestUndoImage();
    EXPECT_EQ(names(saver().listUndoImages()), QStringList{"1700000000.0.jpg"});
    ImageSaver::waitForPendingWrites();
    EXPECT_EQ(onDisk(), QStringList{"1700000000.0.jpg"});

    for (int i = 0; i < 4; ++i) ASSERT_EQ(saveAt(1700000010.0 + i), "");
    saver().removeAllUndoImages();
    EXPECT_TRUE(saver().listUndoImages().isEmpty());
    ImageSaver::waitForPendingWrites();
    EXPECT_TRUE(onDisk().isEmpty());
}

TEST_F(BackgroundImageSaver, TrimmingCountsPendingEntries) {
    // Eleven saves trim to eight even while writes are pending. The three oldest, 1700000000 to
    // 1700000002, don't stay on disk, so the first name is 1700000003.0.jpg.
    for (int i = 0; i < 11; ++i) ASSERT_EQ(saveAt(1700000000.0 + i), "");
    EXPECT_EQ(saver().listUndoImages().size(), 8);
    ImageSaver::waitForPendingWrites();
    EXPECT_EQ(onDisk().size(), 8);
    EXPECT_EQ(onDisk().first(), "1700000003.0.jpg");
}

TEST_F(BackgroundImageSaver, AFailedEncodeIsReportedOnTheMainThreadAndDropped) {
    QString failure;
    QThread* reportedOn = nullptr;
    // Wider than a JPEG can be: the encode fails on the writer thread.
    const auto path = saver().saveUndoImage(solid(Qt::red, 70000, 1), [&](const QString& message) {
        failure = message;
        reportedOn = QThread::currentThread();
    });
    ASSERT_TRUE(path);
    ImageSaver::waitForPendingWrites();
    EXPECT_TRUE(failure.isEmpty()) << "reported through the event loop, not from the writer";
    QCoreApplication::processEvents();
    EXPECT_EQ(failure, "Failed to convert image to data.");
    // The callback runs on the test's own thread, and the failed entry is dropped from both the
    // list and the disk.
    EXPECT_EQ(reportedOn, QThread::currentThread());
    EXPECT_TRUE(saver().listUndoImages().isEmpty());
    EXPECT_TRUE(onDisk().isEmpty());
}

TEST_F(BackgroundImageSaver, AFullDiskUnderAPendingEntryIsReportedOnTheMainThreadAndDropped) {
    // Fails only at sync, after the bytes are written. The entry must still be dropped, with no
    // partial file left, even though the write itself succeeded.
    platform::CheckedFile::setFaultHook([](platform::CheckedFile::Step step, const QString&) {
        return step == platform::CheckedFile::Step::sync ? ENOSPC : 0;
    });
    QString failure;
    ASSERT_TRUE(saver().saveUndoImage(solid(Qt::red), [&](const QString& message) { failure = message; }));
    ImageSaver::waitForPendingWrites();
    platform::CheckedFile::setFaultHook({});
    QCoreApplication::processEvents();
    EXPECT_EQ(failure, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_TRUE(saver().listUndoImages().isEmpty());
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
