/*
 * Maps a pasteboard name to a folder under the runtime directory and keeps at most one PNG file,
 * named image, in it. folderFor checks the name and builds the path for both open and
 * openOrCreate; image, setImage and clearImage all work on that one file path.
 */
#include "NamedPasteboard.h"

#include "CheckedFile.h"
#include "ImageDecoder.h"
#include "Paths.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

std::optional<QString> NamedPasteboard::folderFor(const QString& name) {
    // A name is 1 to 128 letters, digits, dots, underscores or hyphens and starts with a letter or
    // digit, so it can hold no slash and can't be "." or "..".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,127}$"));
    if (!plain.match(name).hasMatch()) return std::nullopt;
    const auto runtime = Paths::runtimeDir();
    if (!runtime) return std::nullopt;
    return *runtime + QStringLiteral("/pasteboards/") + name;
}

std::optional<NamedPasteboard> NamedPasteboard::open(const QString& name) {
    const auto folder = folderFor(name);
    if (!folder) return std::nullopt;
    const QFileInfo info(*folder);
    // A symlink standing in for the folder is refused even when it points at a directory.
    if (!info.isDir() || info.isSymLink()) return std::nullopt;
    return NamedPasteboard(*folder);
}

std::optional<NamedPasteboard> NamedPasteboard::openOrCreate(const QString& name) {
    const auto folder = folderFor(name);
    if (!folder) return std::nullopt;
    if (!Paths::ensurePrivateDir(*folder)) return std::nullopt;
    // Going through open re-checks the folder after creation, so a path that is not a real
    // directory is still refused.
    return open(name);
}

QString NamedPasteboard::imagePath() const { return folder_ + QStringLiteral("/image"); }

QImage NamedPasteboard::image(int fitWithin) const {
    const QFileInfo info(imagePath());
    // A symlink or non-file at the image path reads as no image.
    if (!info.isFile() || info.isSymLink()) return {};
    return ImageDecoder::decodeFile(imagePath(), fitWithin).image;
}

bool NamedPasteboard::setImage(const QImage& image, QString* error) {
    // A null image clears the pasteboard and counts as success.
    if (image.isNull()) {
        clearImage();
        return true;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        if (error) *error = QStringLiteral("cannot encode the image");
        return false;
    }
    return CheckedFile::writeWhole(imagePath(), bytes, error);
}

void NamedPasteboard::clearImage() const { QFile::remove(imagePath()); }

}  // namespace platform
