/*
 * Writes a file whole or not at all through POSIX calls: open() makes a uniquely named hidden file
 * beside the target, write() loops until every byte is out, and commit() syncs, closes, renames it
 * over the target and syncs the folder. Any failure goes through fail(), which records the
 * system's reason and calls cancel() to remove the new file, so steps after a failure only report
 * it. A global fault hook, guarded by a mutex and asked before each step, lets tests make any step
 * fail with a chosen errno. writeWhole runs the three steps in order on one instance.
 */
#include "CheckedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// One hook for all instances and threads; setFaultHook and faulted() both take this mutex.
QMutex hookMutex;
CheckedFile::FaultHook faultHook;

// Maps Qt permission flags onto POSIX mode bits; ReadOwner plus WriteOwner gives 0600.
mode_t modeOf(QFileDevice::Permissions permissions) {
    mode_t mode = 0;
    if (permissions & QFileDevice::ReadOwner) mode |= S_IRUSR;
    if (permissions & QFileDevice::WriteOwner) mode |= S_IWUSR;
    if (permissions & QFileDevice::ExeOwner) mode |= S_IXUSR;
    if (permissions & QFileDevice::ReadGroup) mode |= S_IRGRP;
    if (permissions & QFileDevice::WriteGroup) mode |= S_IWGRP;
    if (permissions & QFileDevice::ExeGroup) mode |= S_IXGRP;
    if (permissions & QFileDevice::ReadOther) mode |= S_IROTH;
    if (permissions & QFileDevice::WriteOther) mode |= S_IWOTH;
    if (permissions & QFileDevice::ExeOther) mode |= S_IXOTH;
    return mode;
}

// The mode the new file takes over from the target it replaces, when the target is a file of ours.
std::optional<mode_t> existingMode(const QByteArray& path) {
    struct stat info {};
    // lstat does not follow a link, so a link target is not a regular file and gives no mode; the
    // umask then decides.
    if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
    return info.st_mode & 07777;
}

// After the rename the folder entry itself must reach the disk; a failure here loses nothing already
// written, so it is not reported.
void syncFolderOf(const QByteArray& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    // O_DIRECTORY makes the open fail unless the path names a folder.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void CheckedFile::setFaultHook(FaultHook hook) {
    QMutexLocker lock(&hookMutex);
    faultHook = std::move(hook);
}

CheckedFile::CheckedFile(QString path) : path_(std::move(path)) {}

CheckedFile::~CheckedFile() { cancel(); }

// fail() always returns false, so a non-zero injected errno makes this return true after the error
// is recorded and the new file removed.
bool CheckedFile::faulted(Step step) {
    int injected = 0;
    {
        QMutexLocker lock(&hookMutex);
        if (faultHook) injected = faultHook(step, path_);
    }
    return injected != 0 && !fail(injected);
}

// Returns false so callers can end a step with return fail(errno).
bool CheckedFile::fail(int errorNumber) {
    error_ = QString::fromLocal8Bit(std::strerror(errorNumber));
    cancel();
    return false;
}

bool CheckedFile::open(std::optional<QFileDevice::Permissions> permissions) {
    // Dropping an earlier unfinished new file first lets one instance open again.
    cancel();
    error_.clear();
    if (faulted(Step::open)) return false;
    const QByteArray target = QFile::encodeName(path_);
    const QFileInfo info(path_);
    // Names take eight hex digits from a random number; O_EXCL makes a clash fail with EEXIST,
    // which only tries another name, while any other error ends open at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                  QStringLiteral(".%1.new").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // 0666 is narrowed by the umask; fchmod below then sets an exact mode when one is chosen.
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return fail(errno);
        fd_ = fd;
        tempPath_ = candidate;
        break;
    }
    // Reached only when all 100 names were taken.
    if (fd_ < 0) return fail(EEXIST);
    // Explicit permissions win, else an existing regular target's mode, else none and the umask
    // stands.
    const std::optional<mode_t> mode = permissions ? std::optional<mode_t>(modeOf(*permissions)) : existingMode(target);
    if (mode && ::fchmod(fd_, *mode) != 0) return fail(errno);
    return true;
}

bool CheckedFile::write(const QByteArray& bytes) {
    // Without an open file this reports EBADF, unless an earlier failure already left its own
    // reason, which is kept.
    if (fd_ < 0) return error_.isEmpty() ? fail(EBADF) : false;
    if (faulted(Step::write)) return false;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // write may take fewer bytes than asked, so the rest is sent again; EINTR retries, and zero
    // bytes written counts as ENOSPC.
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, size_t(left));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return fail(errno);
        if (written == 0) return fail(ENOSPC);
        data += written;
        left -= written;
    }
    return true;
}

bool CheckedFile::commit() {
    if (fd_ < 0) return error_.isEmpty() ? fail(EBADF) : false;
    // The rename comes only after fsync and close succeed, so the target never points at data not
    // yet on disk.
    if (faulted(Step::sync)) return false;
    if (::fsync(fd_) != 0) return fail(errno);
    if (faulted(Step::close)) return false;
    const int fd = fd_;
    // Cleared before close so a failed close, which calls cancel(), does not close the descriptor
    // twice.
    fd_ = -1;
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0 && errno != EINTR) return fail(errno);
    if (faulted(Step::rename)) return false;
    const QByteArray target = QFile::encodeName(path_);
    if (::rename(QFile::encodeName(tempPath_).constData(), target.constData()) != 0) return fail(errno);
    // Marks the commit done, so a later cancel() or the destructor has nothing to unlink.
    tempPath_.clear();
    syncFolderOf(target);
    return true;
}

void CheckedFile::cancel() {
    // Resets both fields, so calling it again or after a commit does nothing.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempPath_.isEmpty()) ::unlink(QFile::encodeName(tempPath_).constData());
    tempPath_.clear();
}

bool CheckedFile::writeWhole(const QString& path, const QByteArray& bytes, QString* error,
                             std::optional<QFileDevice::Permissions> permissions) {
    CheckedFile file(path);
    // && stops at the first failing step; that step has already removed the new file.
    if (file.open(permissions) && file.write(bytes) && file.commit()) return true;
    if (error) *error = file.errorString();
    return false;
}

}  // namespace platform
