#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonValue>
#include <QMutex>
#include <QString>

#include <optional>
#include <stdexcept>

namespace platform {

// An on-disk keyed object cache: one file per key in one folder, with a memory cache in front.
// Keys are single file names; anything that could name a path outside the folder is refused, so a
// caller's text never reaches the file system as a path. Every write replaces the file whole (a crash
// mid-write leaves the old entry), and files that are truncated, corrupt or not ours read as misses.
// Safe to use from any thread.
class ObjectStore {
public:
    struct Options {
        // Where the folder goes when no explicit directory is set: Application Support.
        std::optional<QString> baseDirectory;
        // The folder inside the base: the app's identifier followed by "/Default".
        QString folder;
        // When set and not empty, replaces the base directory.
        std::optional<QString> directory;

        static Options defaults();
    };

    class Error : public std::runtime_error {
    public:
        enum class Kind { notFound, expired, decode, io, invalidKey };
        Error(Kind kind, const QString& message);
        Kind kind() const { return kind_; }

    private:
        Kind kind_;
    };

    // Makes the folder (user-only where it is new). Throws Error: invalidKey for a folder name that
    // leaves its base, io when there is no base or the folder can't be made.
    explicit ObjectStore(const Options& options = Options::defaults());

    QString directory() const { return directory_; }

    // Maximum ages are in seconds; an entry is fresh while its age is at most the maximum.
    bool exists(const QString& key) const;

    void saveData(const QByteArray& bytes, const QString& key);
    QByteArray loadData(const QString& key, std::optional<double> maxAge = std::nullopt) const;

    // A value as its JSON text; a plain number, text or Boolean is stored as it is.
    void saveValue(const QJsonValue& value, const QString& key);
    QJsonValue loadValue(const QString& key, std::optional<double> maxAge = std::nullopt) const;

    // Images are stored as JPEG at quality 90.
    void saveImage(const QImage& image, const QString& key);
    QImage loadImage(const QString& key, std::optional<double> maxAge = std::nullopt) const;

    // Removing a key that holds nothing is not an error.
    void remove(const QString& key);

    static bool isValidKey(const QString& key);

    // Largest file a load reads; anything bigger is not one of ours.
    static constexpr qint64 maxEntryBytes = 256LL * 1024 * 1024;

private:
    struct Entry {
        QByteArray bytes;
        QDateTime written;
    };

    QString pathFor(const QString& key) const;
    Entry readEntry(const QString& key) const;

    QString directory_;
    mutable QMutex mutex_;
    mutable QHash<QString, Entry> memory_;
};

}  // namespace platform
