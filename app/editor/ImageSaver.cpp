#include "ImageSaver.h"

#include "platform/CheckedFile.h"
#include "platform/Console.h"
#include "platform/ImageDecoder.h"
#include "platform/Paths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

namespace fs = std::filesystem;

namespace lumaveil {
namespace {

constexpr int jpegQuality = 85;

double systemClock() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

// statx gives the birth time where the file system keeps one, with nanoseconds, and never follows
// a link: a planted link is dated by itself.
std::optional<qint64> fileCreationDate(const QString& path) {
    struct statx info {};
    const QByteArray native = QFile::encodeName(path);
    if (statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) != 0)
        return std::nullopt;
    auto ns = [](const statx_timestamp& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    if (info.stx_mask & STATX_BTIME) return ns(info.stx_btime);
    if (info.stx_mask & STATX_MTIME) return ns(info.stx_mtime);
    return std::nullopt;
}

// Entries whose encode and write are still running on the writer thread, by path. An entry leaves the
// map under the lock in the same step that renames its file into place, so it is always either pending
// or on disk; removing it from the map cancels its write.
struct PendingWrites {
    QMutex mutex;
    std::map<QString, QImage> images;
    QThreadPool writer;
    bool background = false;

    PendingWrites() {
        writer.setMaxThreadCount(1);  // one writer keeps the files in the order they were added
        writer.setExpiryTimeout(-1);
    }
};

PendingWrites& pending() {
    static PendingWrites* p = new PendingWrites;  // outlives every caller, including exit-time flushes
    return *p;
}

bool encodeJpeg(const QImage& image, QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality);
    return !image.isNull() && writer.write(platform::ImageDecoder::withoutText(image)) && !bytes.isEmpty();
}

// The time written in an entry's name ("1700000000.25.jpg"), or -infinity for any other name.
double nameTimestamp(const QString& path) {
    QString name = path.section(QLatin1Char('/'), -1);
    if (!name.endsWith(QLatin1String(".jpg"))) return -std::numeric_limits<double>::infinity();
    name.chop(4);
    bool ok = false;
    const double value = name.toDouble(&ok);
    return ok && std::isfinite(value) ? value : -std::numeric_limits<double>::infinity();
}

bool entryExists(const QString& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(QFile::encodeName(path).toStdString(), ec));
}

QString removalError(const QString& path, const std::error_code& ec) {
    return QStringLiteral("\"%1\" couldn't be removed: %2")
        .arg(path.section(QLatin1Char('/'), -1), QString::fromLocal8Bit(ec.message().c_str()));
}

// What the history writes: the clock's reading with a fraction, ".jpg". Nothing else in the folder is ever
// listed or deleted, so a file planted there, or the folder swapped for another, can't be emptied through it.
bool isHistoryName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]+\\.[0-9]+\\.jpg$"));
    return pattern.match(name).hasMatch();
}

// Deletes one entry: a link goes itself, unfollowed, and a folder never goes (nothing here recurses).
bool removeFromDisk(const QString& path, QString* error) {
    auto fail = [&](const std::error_code& ec) {
        if (error) *error = removalError(path, ec);
        return false;
    };
    if (!isHistoryName(path.section(QLatin1Char('/'), -1)))
        return fail(std::make_error_code(std::errc::operation_not_permitted));
    if (::unlink(QFile::encodeName(path).constData()) != 0) return fail(std::error_code(errno, std::generic_category()));
    return true;
}

struct Listing {
    QStringList entries;
    std::optional<QString> error;
};

// Direct children named like history entries that are not folders, in directory order.
Listing listFolder(const QString& dir) {
    Listing listing;
    std::error_code ec;
    fs::directory_iterator it(QFile::encodeName(dir).toStdString(), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const QString name = QFile::decodeName(QByteArray::fromStdString(it->path().filename().string()));
        if (!isHistoryName(name)) continue;
        std::error_code statusError;
        if (it->symlink_status(statusError).type() == fs::file_type::directory) continue;
        listing.entries.append(dir + QLatin1Char('/') + name);
    }
    if (ec) listing.error = QString::fromLocal8Bit(ec.message().c_str());
    return listing;
}

constexpr mode_t privateFolderMode = 0700;

// The history folder must be a real folder of this user's, checked without following links: a link there
// would take every deletion into its target, and another user's folder would let them read or swap the
// entries. Anything else is moved aside, kept for the user to look at, and a fresh folder made.
void ensurePrivateHistoryFolder(const QString& documents, const QString& dir) {
    const QByteArray native = QFile::encodeName(dir);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        if (errno != ENOENT) return;
        QDir().mkpath(documents);
        ::mkdir(native.constData(), privateFolderMode);
        return;
    }
    if (S_ISDIR(info.st_mode) && info.st_uid == ::getuid()) {
        if ((info.st_mode & 07777) != privateFolderMode) ::chmod(native.constData(), privateFolderMode);
        return;
    }
    const QString aside = dir + QStringLiteral(".moved-aside-%1").arg(QDateTime::currentMSecsSinceEpoch());
    if (::rename(native.constData(), QFile::encodeName(aside).constData()) != 0) {
        platform::consoleLine(QStringLiteral("Error: the history folder is not a private folder and can't be moved aside: ") +
                              QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    platform::consoleLine(QStringLiteral("The history folder was not a private folder; moved aside to ") +
                          aside.section(QLatin1Char('/'), -1));
    ::mkdir(native.constData(), privateFolderMode);
}

// Entries hold the user's pictures: readable by the user alone.
constexpr QFileDevice::Permissions privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

ImageSaver::ImageSaver(Clock clock, CreationDateReader dateReader, EntryRemover remover)
    : clock_(clock ? std::move(clock) : Clock(systemClock)),
      dateReader_(dateReader ? std::move(dateReader) : CreationDateReader(fileCreationDate)),
      remover_(remover ? std::move(remover) : EntryRemover(removeFromDisk)) {}

bool ImageSaver::removeEntry(const QString& path, QString* error) const {
    {
        QMutexLocker lock(&pending().mutex);
        if (pending().images.erase(path) > 0) return true;  // cancelled before it reached the disk
    }
    return remover_(path, error);
}

std::optional<QString> ImageSaver::undoDirectoryURL() {
    const auto documents = platform::Paths::documentsDir();
    if (!documents) return std::nullopt;
    const QString dir = *documents + QStringLiteral("/ImageUndo");
    ensurePrivateHistoryFolder(*documents, dir);  // a failure shows up in the later operations
    return dir;
}

std::optional<QString> ImageSaver::saveUndoImage(const QImage& image, const FailureCallback& onFailure) const {
    auto fail = [&](const QString& message) -> std::optional<QString> {
        if (onFailure) onFailure(message);
        return std::nullopt;
    };
    const auto dir = undoDirectoryURL();
    if (!dir) return fail(QStringLiteral("Failed to access documents directory."));
    if (image.isNull()) return fail(QStringLiteral("Failed to convert image to data."));

    PendingWrites& writes = pending();
    QMutexLocker lock(&writes.mutex);
    const bool background = writes.background;

    QByteArray bytes;
    if (!background && !encodeJpeg(image, bytes)) return fail(QStringLiteral("Failed to convert image to data."));

    double stamp = clock_();
    QString path = *dir + QLatin1Char('/') + platform::shortestDouble(stamp) + QStringLiteral(".jpg");
    while (entryExists(path) || writes.images.count(path) > 0) {
        stamp = std::nextafter(stamp, std::numeric_limits<double>::infinity());
        path = *dir + QLatin1Char('/') + platform::shortestDouble(stamp) + QStringLiteral(".jpg");
    }

    if (background) {
        writes.images[path] = image;
        // Failures come back on the main thread, like every other report of the history.
        auto report = [onFailure](const QString& message) {
            if (!onFailure) return;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [onFailure, message] { onFailure(message); },
                                      Qt::QueuedConnection);
        };
        writes.writer.start([path, image, report] {
            PendingWrites& w = pending();
            QByteArray encoded;
            if (!encodeJpeg(image, encoded)) {
                QMutexLocker l(&w.mutex);
                if (w.images.erase(path) > 0) report(QStringLiteral("Failed to convert image to data."));
                return;
            }
            platform::CheckedFile file(path);
            const bool written = file.open(privateFile) && file.write(encoded);
            QMutexLocker l(&w.mutex);
            if (w.images.count(path) == 0) return;  // removed meanwhile: the write is dropped
            w.images.erase(path);
            if (!written || !file.commit()) report(file.errorString());
        });
        lock.unlock();
        trimUndoImages();
        return path;
    }
    lock.unlock();

    QString error;
    if (!platform::CheckedFile::writeWhole(path, bytes, &error, privateFile)) return fail(error);

    trimUndoImages();
    return path;
}

void ImageSaver::setWritesInBackground(bool enabled) {
    if (!enabled) waitForPendingWrites();
    QMutexLocker lock(&pending().mutex);
    pending().background = enabled;
}

void ImageSaver::waitForPendingWrites() { pending().writer.waitForDone(); }

bool ImageSaver::isNewerUndoImage(const QString& first, const QString& second) const {
    auto dateOf = [this](const QString& path) -> std::optional<qint64> {
        {
            QMutexLocker lock(&pending().mutex);
            if (pending().images.count(path) > 0) return std::numeric_limits<qint64>::max();
        }
        return dateReader_(path);
    };
    const auto a = dateOf(first);
    const auto b = dateOf(second);
    if (a && b && *a != *b) return *a > *b;
    if (a && !b) return true;
    if (!a && b) return false;
    return nameTimestamp(first) > nameTimestamp(second);
}

QStringList ImageSaver::listUndoImages() const {
    const auto dir = undoDirectoryURL();
    if (!dir) return {};
    // Under the lock, so no entry moves from pending to the disk between the two looks.
    QMutexLocker lock(&pending().mutex);
    Listing listing = listFolder(*dir);
    if (listing.error) {
        lock.unlock();
        platform::consoleLine(QStringLiteral("Error listing undo images: ") + *listing.error);
        return {};
    }
    std::map<QString, QImage> waiting = pending().images;
    lock.unlock();
    // Read each date once, not once per comparison.
    struct Keyed {
        QString path;
        std::optional<qint64> date;
        double stamp;
    };
    std::vector<Keyed> keyed;
    for (const QString& path : listing.entries)
        if (waiting.count(path) == 0) keyed.push_back({path, dateReader_(path), nameTimestamp(path)});
    for (const auto& entry : waiting)  // not on disk yet: newer than anything that is
        if (QFileInfo(entry.first).absolutePath() == QFileInfo(*dir).absoluteFilePath())
            keyed.push_back({entry.first, std::numeric_limits<qint64>::max(), nameTimestamp(entry.first)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.date && b.date && *a.date != *b.date) return *a.date > *b.date;
        if (a.date.has_value() != b.date.has_value()) return a.date.has_value();
        return a.stamp > b.stamp;
    });
    QStringList sorted;
    for (const Keyed& k : keyed) sorted.append(k.path);
    return sorted;
}

void ImageSaver::removeNewestUndoImage() const {
    const QStringList entries = listUndoImages();
    if (entries.isEmpty()) return;
    QString error;
    if (!removeEntry(entries.first(), &error))
        platform::consoleLine(QStringLiteral("Error removing the last image: ") + error);
}

bool ImageSaver::removeUndoImage(const QString& path) const {
    const auto dir = undoDirectoryURL();
    if (!dir || QFileInfo(path).absolutePath() != QFileInfo(*dir).absoluteFilePath()) return false;
    if (!entryExists(path)) return false;
    QString error;
    if (!removeEntry(path, &error)) {
        platform::consoleLine(QStringLiteral("Error removing the last image: ") + error);
        return false;
    }
    return true;
}

void ImageSaver::removeAllUndoImages() const {
    const auto dir = undoDirectoryURL();
    if (!dir) return;
    {
        // Dropped first: a write that is committing now lands before the listing below sees the folder.
        QMutexLocker lock(&pending().mutex);
        pending().images.clear();
    }
    const Listing listing = listFolder(*dir);
    if (listing.error) {
        platform::consoleLine(QStringLiteral("Error removing images: ") + *listing.error);
        return;
    }
    // Every entry is tried: a leftover would let undo show part of an earlier photo.
    for (const QString& entry : listing.entries) {
        QString error;
        if (!removeEntry(entry, &error)) platform::consoleLine(QStringLiteral("Error removing images: ") + error);
    }
}

void ImageSaver::trimUndoImages() const {
    for (;;) {
        const QStringList entries = listUndoImages();
        if (entries.size() <= maxUndoImages) return;
        int removed = 0;
        for (qsizetype i = entries.size() - 1; i >= maxUndoImages; --i)
            if (removeEntry(entries.at(i), nullptr)) ++removed;
        if (removed == 0) return;  // deletion keeps failing: give up rather than spin
    }
}

QImage ImageSaver::loadUndoImage(const QString& path) {
    {
        QMutexLocker lock(&pending().mutex);
        const auto it = pending().images.find(path);
        if (it != pending().images.end()) {
            QImage image = it->second;
            image.setDevicePixelRatio(1.0);
            return image;
        }
    }
    std::error_code ec;
    const auto status = fs::symlink_status(QFile::encodeName(path).toStdString(), ec);
    if (ec || !fs::is_regular_file(status)) return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    image.setDevicePixelRatio(1.0);
    return image;
}

}  // namespace lumaveil
