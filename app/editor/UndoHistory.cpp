#include "UndoHistory.h"

namespace lumaveil {

// The folder is not read here: a history made before a test points the documents folder elsewhere
// must not touch the real one. Nothing has been published yet, so the first change says its count.
UndoHistory::UndoHistory(ImageSaver saver, QObject* parent) : QObject(parent), saver_(std::move(saver)) {}

void UndoHistory::resetTo(const QImage& image) {
    original_ = image;
    saver_.removeAllUndoImages();
    if (!image.isNull()) saver_.saveUndoImage(image);
    changed();
}

void UndoHistory::clear() {
    original_ = QImage();
    saver_.removeAllUndoImages();
    changed();
}

std::optional<QString> UndoHistory::push(const QImage& image, const FailureCallback& onFailure) {
    auto entry = saver_.saveUndoImage(image, onFailure);
    changed();
    return entry;
}

QImage UndoHistory::undo() {
    if (count() == 0) {
        changed();  // nothing to undo, but the button shows what the folder holds
        return newestOrOriginal();
    }
    saver_.removeNewestUndoImage();
    // The floor never goes: with it in the history again the button keeps its last step. The picture
    // itself comes back, not its encoded copy.
    const bool restarted = count() == 0 && !original_.isNull();
    if (restarted) saver_.saveUndoImage(original_);
    changed();
    return restarted ? original_ : newestOrOriginal();
}

QImage UndoHistory::eraseToOriginal() {
    if (original_.isNull()) {
        changed();
        return QImage();
    }
    saver_.removeAllUndoImages();
    saver_.saveUndoImage(original_);
    changed();
    return original_;
}

bool UndoHistory::remove(const QString& entry) {
    const bool removed = saver_.removeUndoImage(entry);
    changed();
    return removed;
}

QImage UndoHistory::newest() const {
    const QStringList list = entries();
    return list.isEmpty() ? QImage() : saver_.loadUndoImage(list.first());
}

QImage UndoHistory::newestOrOriginal() const {
    const QStringList list = entries();
    return list.isEmpty() ? original_ : saver_.loadUndoImage(list.first());
}

void UndoHistory::changed() {
    const int now = count();
    if (now != published_) {
        published_ = now;
        emit countChanged(now);
    }
    emit entriesChanged();
}

}  // namespace lumaveil
