#pragma once

#include "ImageSaver.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumaveil {

// The one undo history of the editor. Every tool steps back through the same on-disk entries (the
// ImageSaver codec keeps them, newest first, at most eight), so the history is one object whose
// verbs say what changed: resetTo() starts over at a new picture, push() adds a step, undo() and
// eraseToOriginal() go back, remove() takes out one named entry. The picture the history started
// from is kept as its floor: undoing the last entry, or erasing, brings the history back to it.
//
// countChanged fires once for each verb that changes the count, never for one that leaves it as it
// was; entriesChanged after every verb, so the document can settle the steps its undo button offers on
// what the folder holds. Main thread only.
class UndoHistory : public QObject {
    Q_OBJECT
public:
    using FailureCallback = ImageSaver::FailureCallback;

    explicit UndoHistory(ImageSaver saver = ImageSaver(), QObject* parent = nullptr);

    // Every entry goes; a non-null image becomes the floor and the one entry. A null image only empties.
    void resetTo(const QImage& image);
    // Keeps the image as the floor without touching the entries (a tool that adds the first entry later).
    void setOriginal(const QImage& image) { original_ = image; }
    // Every entry and the floor go (the photo was deleted).
    void clear();
    // Adds a step; `onFailure` is told when nothing was added. Returns the new entry.
    std::optional<QString> push(const QImage& image, const FailureCallback& onFailure = {});
    // Drops the newest entry; when that empties the history, it starts again at the floor. Returns what is
    // now newest (the floor when there is no entry). No entry: no change.
    QImage undo();
    // Back to the floor, alone in the history. Returns the floor; without one, nothing changes.
    QImage eraseToOriginal();
    // Takes out one entry by its path; false when it is not (or no longer) there.
    bool remove(const QString& entry);

    // The newest entry, or a null image. A file that cannot be read gives a null image.
    QImage newest() const;
    // The newest entry, or the floor when there is none.
    QImage newestOrOriginal() const;
    const QImage& original() const { return original_; }
    QStringList entries() const { return saver_.listUndoImages(); }
    int count() const { return int(entries().size()); }

    // The folder that holds the entries (created when missing); none without a documents folder.
    static std::optional<QString> folder() { return ImageSaver::undoDirectoryURL(); }

    // Entries are encoded and written on one writer thread while they already count (the app's mode).
    static void setWritesInBackground(bool enabled) { ImageSaver::setWritesInBackground(enabled); }
    static void waitForPendingWrites() { ImageSaver::waitForPendingWrites(); }

signals:
    void countChanged(int count);
    void entriesChanged();

private:
    void changed();

    ImageSaver saver_;
    QImage original_;
    int published_ = 0;  // what the state shows before any change
};

}  // namespace lumaveil
