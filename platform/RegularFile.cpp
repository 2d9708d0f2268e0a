#include "RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

}  // namespace

std::unique_ptr<QFile> RegularFile::openForReading(const QString& path, QString* error) {
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting for one.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        setError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        setError(error, QStringLiteral("not a regular file"));
        return nullptr;
    }
    // Back to ordinary blocking reads, which a regular file never stalls on.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        setError(error, file->errorString());
        ::close(fd);
        return nullptr;
    }
    return file;
}

std::optional<QByteArray> RegularFile::readAll(const QString& path, qint64 maxBytes, QString* error) {
    const std::unique_ptr<QFile> file = openForReading(path, error);
    if (!file) return std::nullopt;
    if (file->size() > maxBytes) {
        setError(error, QStringLiteral("file is too large"));
        return std::nullopt;
    }
    // Read at most one byte past the cap, in case the file grew since its size was taken.
    QByteArray bytes = file->read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        setError(error, QStringLiteral("file is too large"));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace platform
