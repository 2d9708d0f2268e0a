#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumaveil {

// The on-disk codec behind UndoHistory: JPEG files in "ImageUndo" under the documents folder, newest
// first, at most eight after each addition. No state in memory but its clock, date reader and remover:
// every call works on the folder as it finds it. Entries are image pixels (scale 1). Main thread, one
// call at a time. Only UndoHistory calls it; tests use it directly.
class ImageSaver {
public:
    static constexpr int maxUndoImages = 8;
    using FailureCallback = std::function<void(const QString& message)>;
    using Clock = std::function<double()>;  // seconds since 1970
    using CreationDateReader = std::function<std::optional<qint64>(const QString& path)>;  // ns since 1970
    using EntryRemover = std::function<bool(const QString& path, QString* error)>;

    // An empty collaborator means the real one: the system clock, the file's birth (else modification)
    // time, deletion from the disk.
    explicit ImageSaver(Clock clock = {}, CreationDateReader dateReader = {}, EntryRemover remover = {});

    // The history folder, created when missing; nothing without a documents folder. It must be a real
    // folder of this user's (looked at without following links), readable by them alone; anything else in
    // its place is moved aside with a console line and a fresh folder made.
    static std::optional<QString> undoDirectoryURL();

    // Adds one entry named by the clock; a name already taken moves on to the next representable time,
    // so an entry is never replaced. Calls `onFailure` only when nothing was added. Returns the new
    // entry's path (it may already be trimmed away when the clock runs behind older entries).
    std::optional<QString> saveUndoImage(const QImage& image, const FailureCallback& onFailure = {}) const;

    // Every entry named as the history names them (a time with a fraction, ".jpg") that is not a folder,
    // newest first; empty when the folder is missing or unreadable. Nothing else there is ever listed or
    // deleted, and deletion never recurses.
    QStringList listUndoImages() const;

    void removeNewestUndoImage() const;
    // Removes one entry of the history by its path; false when it is not (or no longer) there.
    bool removeUndoImage(const QString& path) const;
    // Tries every entry and reports each one that could not be removed.
    void removeAllUndoImages() const;
    // Deletes the oldest entries until eight remain; stops after a pass that deletes nothing.
    void trimUndoImages() const;

    // The sort rule: newer creation time first (birth time, else modification time; unreadable counts
    // as the distant past), then the later time in the name.
    bool isNewerUndoImage(const QString& first, const QString& second) const;

    // Decodes an entry upright at scale 1. A link, a folder or a non-image gives a null image.
    static QImage loadUndoImage(const QString& path);

    // Background writing: the JPEG encode and the write of an entry run on one writer thread, in
    // order, while the entry already counts, lists and loads (from memory) as the newest. Deleting a
    // pending entry cancels its write. Off by default; the app turns it on.
    static void setWritesInBackground(bool enabled);
    // Blocks until every pending entry is on disk (or has failed).
    static void waitForPendingWrites();

private:
    bool removeEntry(const QString& path, QString* error) const;

    Clock clock_;
    CreationDateReader dateReader_;
    EntryRemover remover_;
};

}  // namespace lumaveil
