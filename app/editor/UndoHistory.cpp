#include "UndoHistory.h"

namespace lumaveil {

// The folder is not read here: a history made before a test points the documents folder elsewhere
// must not touch the real one. Nothing has been published yet, so the first change says its count.
UndoHistory::UndoHistory(ImageSaver saver, QObject* parent) : QObject(parent), saver_(std::move(saver)) {}

void UndoHistory::resetTo(const QImage& image) {
    original_ = image;
    saver_.removeAllUndoImages();
    if (!image.isNull()) saver_.saveUndoImage(image);
    entriesChanged();
}

void UndoHistory::clear() {
    original_ = QImage();
    saver_.removeAllUndoImages();
    entriesChanged();
}

std::optional<QString> UndoHistory::push(const QImage& image, const FailureCallback& onFailure) {
    auto entry = saver_.saveUndoImage(image, onFailure);
    entriesChanged();
    return entry;
}

QImage UndoHistory::undo() {
    if (count() == 0) {
        entriesChanged();  // nothing to undo, but the button shows what the folder holds
        return newestOrOriginal();
    }
    saver_.removeNewestUndoImage();
    // The floor never goes: with it in the history again the button keeps its last step. The picture
    // itself comes back, not its encoded copy.
    const bool restarted = count() == 0 && !original_.isNull();
    if (restarted) saver_.saveUndoImage(original_);
    entriesChanged();
    return restarted ? original_ : newestOrOriginal();
}

QImage UndoHistory::eraseToOriginal() {
    if (original_.isNull()) {
        entriesChanged();
        return QImage();
    }
    saver_.removeAllUndoImages();
    saver_.saveUndoImage(original_);
    entriesChanged();
    return original_;
}

bool UndoHistory::remove(const QString& entry) {
    const bool removed = saver_.removeUndoImage(entry);
    entriesChanged();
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

void UndoHistory::presentCount(int steps) {
    presented_ = steps;
    publish();
}

void UndoHistory::entriesChanged() {
    presented_.reset();
    publish();
}

void UndoHistory::publish() {
    const int shown = presentedCount();
    if (shown == published_) return;
    published_ = shown;
    emit countChanged(shown);
}

}  // namespace lumaveil
