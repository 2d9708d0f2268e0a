/*
 * Keeps named byte entries as files in one private folder, with a mutex-guarded in-memory cache in
 * front of them that is bounded by byte size. saveData and loadData are the core; JSON values and
 * JPEG images are encoded to and decoded from those bytes. Every key passes through pathFor, and
 * failures surface as ObjectStore::Error with a kind.
 */
#include "ObjectStore.h"

#include "CheckedFile.h"
#include "Paths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

#include <algorithm>

namespace platform {
namespace {
using Kind = ObjectStore::Error::Kind;

QString storeDirectory(const ObjectStore::Options& options) {
    // A non-empty explicit directory wins over baseDirectory. For base /data and folder
    // a/../../etc, cleanPath gives /etc, which neither equals /data nor starts with /data/, so it
    // throws; an empty folder resolves to the base itself and is allowed.
    const bool explicitDir = options.directory && !options.directory->isEmpty();
    const std::optional<QString> base = explicitDir ? options.directory : options.baseDirectory;
    if (!base || base->isEmpty()) throw ObjectStore::Error(Kind::io, QStringLiteral("no base directory"));
    if (options.folder.contains(QChar(0)))
        throw ObjectStore::Error(Kind::invalidKey, QStringLiteral("bad folder name"));
    const QString cleanBase = QDir::cleanPath(*base);
    const QString folder = QDir::cleanPath(cleanBase + QLatin1Char('/') + options.folder);
    const QString prefix = cleanBase.endsWith(QLatin1Char('/')) ? cleanBase : cleanBase + QLatin1Char('/');
    // The folder name is relative to its base and may not climb out of it.
    if (folder != cleanBase && !folder.startsWith(prefix))
        throw ObjectStore::Error(Kind::invalidKey,
                                 QStringLiteral("folder leaves its base: ") + options.folder);
    return folder;
}

QDateTime modificationTime(const QString& path) {
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime).toUTC();
}

QByteArray encodeJson(const QJsonValue& value) {
    if (value.isUndefined()) throw ObjectStore::Error(Kind::decode, QStringLiteral("no value to encode"));
    if (value.isObject()) return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray()) return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A document holds only objects and arrays: write the scalar as a one-element array and unwrap it.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For the number 42 the wrapped form is [42], and mid(1, size - 2) leaves 42.
    return wrapped.mid(1, wrapped.size() - 2);
}

// Anything that isn't a top-level object or array is parsed again inside brackets: 42 becomes
// [42], whose one element is returned, while 1,2 becomes a two-element array and is refused.
QJsonValue decodeJson(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError) {
        if (document.isObject()) return document.object();
        if (document.isArray()) return document.array();
    }
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + bytes + "]", &error);
    if (error.error != QJsonParseError::NoError || !wrapped.isArray() || wrapped.array().size() != 1)
        throw ObjectStore::Error(Kind::decode, QStringLiteral("not JSON"));
    return wrapped.array().first();
}

QByteArray encodeJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    // A null image or a writer failure is an io error, thrown before anything reaches the disk.
    if (image.isNull() || !writer.write(image))
        throw ObjectStore::Error(Kind::io,
                                 QStringLiteral("cannot encode the image: ") + writer.errorString());
    return bytes;
}

// The JPEG decoder fills a picture cut short with grey and reports success, so a JPEG entry must end
// with its end-of-image marker to count.
bool isCutShortJpeg(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xD8") && !bytes.endsWith("\xFF\xD9");
}

QImage decodeImage(const QByteArray& bytes) {
    if (isCutShortJpeg(bytes)) throw ObjectStore::Error(Kind::decode, QStringLiteral("truncated JPEG"));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the image's metadata, so the returned image is already
    // turned upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw ObjectStore::Error(Kind::decode, QStringLiteral("not an image: ") + reader.errorString());
    return image;
}
}  // namespace

ObjectStore::Error::Error(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind) {}

ObjectStore::Options ObjectStore::Options::defaults() {
    Options options;
    options.baseDirectory = Paths::applicationSupportDir();
    options.folder = Paths::appIdentifier() + QStringLiteral("/Default");
    return options;
}

ObjectStore::ObjectStore(const Options& options)
    : directory_(storeDirectory(options)), memory_(qsizetype(memoryCacheBytes)) {
    if (!Paths::ensurePrivateDir(directory_) || !QFileInfo(directory_).isDir())
        throw Error(Kind::io, QStringLiteral("cannot make the folder ") + directory_);
}

bool ObjectStore::isValidKey(const QString& key) {
    // Only a single path component is accepted: an empty key, ".", "..", or any key with a slash,
    // backslash or NUL would name another place.
    if (key.isEmpty() || key == QLatin1String(".") || key == QLatin1String("..")) return false;
    return !key.contains(QLatin1Char('/')) && !key.contains(QLatin1Char('\\')) && !key.contains(QChar(0));
}

QString ObjectStore::pathFor(const QString& key) const {
    if (!isValidKey(key)) throw Error(Kind::invalidKey, QStringLiteral("invalid key"));
    return directory_ + QLatin1Char('/') + key;
}

bool ObjectStore::exists(const QString& key) const {
    // An invalid key answers false instead of throwing; a cached entry counts without the file
    // being checked.
    if (!isValidKey(key)) return false;
    {
        QMutexLocker lock(&mutex_);
        if (memory_.contains(key)) return true;
    }
    return QFileInfo(pathFor(key)).isFile();
}

ObjectStore::Entry ObjectStore::readEntry(const QString& key) const {
    // pathFor runs first, so a bad key throws before the cache is consulted; a cached entry is
    // returned as it is, without looking at the file.
    const QString path = pathFor(key);
    {
        QMutexLocker lock(&mutex_);
        if (const Entry* hit = memory_.object(key)) return *hit;
    }
    const QFileInfo info(path);
    if (!info.isFile()) throw Error(Kind::notFound, QStringLiteral("no entry"));
    if (info.size() > maxEntryBytes) throw Error(Kind::decode, QStringLiteral("entry too large"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Error(Kind::io, file.errorString());
    // Reading one byte past the limit catches a file that grew after the size check above.
    Entry entry{file.read(maxEntryBytes + 1), modificationTime(path)};
    if (entry.bytes.size() > maxEntryBytes) throw Error(Kind::decode, QStringLiteral("entry too large"));
    remember(key, entry);
    return entry;
}

void ObjectStore::remember(const QString& key, const Entry& entry) const {
    QMutexLocker lock(&mutex_);
    // An entry bigger than the whole cache is not kept; a stale one under the key must not stay either.
    if (!memory_.insert(key, new Entry(entry), qsizetype(std::max<qsizetype>(entry.bytes.size(), 1))))
        memory_.remove(key);
}

QByteArray ObjectStore::loadData(const QString& key, std::optional<double> maxAge) const {
    const Entry entry = readEntry(key);
    if (maxAge) {
        // Age is the number of seconds since the file's modification time; with maxAge 60 and an
        // entry written 90 s ago, 90 > 60 throws expired.
        const double age = double(entry.written.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
        if (age > *maxAge) throw Error(Kind::expired, QStringLiteral("entry expired"));
    }
    return entry.bytes;
}

void ObjectStore::saveData(const QByteArray& bytes, const QString& key) {
    const QString path = pathFor(key);
    QString error;
    if (!CheckedFile::writeWhole(path, bytes, &error)) throw Error(Kind::io, error);
    // The cache is updated only after the write succeeds, so a failed write throws without
    // touching it.
    remember(key, Entry{bytes, modificationTime(path)});
}

void ObjectStore::saveValue(const QJsonValue& value, const QString& key) {
    saveData(encodeJson(value), key);
}

QJsonValue ObjectStore::loadValue(const QString& key, std::optional<double> maxAge) const {
    return decodeJson(loadData(key, maxAge));
}

void ObjectStore::saveImage(const QImage& image, const QString& key) {
    pathFor(key);  // a bad key fails before the work of encoding
    saveData(encodeJpeg(image), key);
}

QImage ObjectStore::loadImage(const QString& key, std::optional<double> maxAge) const {
    return decodeImage(loadData(key, maxAge));
}

void ObjectStore::remove(const QString& key) {
    const QString path = pathFor(key);
    {
        QMutexLocker lock(&mutex_);
        memory_.remove(key);
    }
    const QFileInfo info(path);
    // QFileInfo::exists follows links, so a dangling symlink reads as absent, and isSymLink makes
    // sure it is removed too; a key with no file is not an error.
    if ((info.exists() || info.isSymLink()) && !QFile::remove(path))
        throw Error(Kind::io, QStringLiteral("cannot remove ") + key);
}

}  // namespace platform
