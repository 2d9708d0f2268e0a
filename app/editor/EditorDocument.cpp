#include "EditorDocument.h"

namespace lumaveil {

EditorDocument::EditorDocument(ImageSaver saver, QObject* parent) : QObject(parent), history_(std::move(saver)) {}

void EditorDocument::open(const QImage& image) {
    original_ = image;
    setBoxesShown(false);
    if (image.isNull()) history_.clear();
    else history_.resetTo(image);
    shown_ = image;
    emit opened();
    emit imageChanged();
}

void EditorDocument::show(const QImage& image) {
    shown_ = image;
    emit imageChanged();
}

void EditorDocument::undo() { show(history_.undo()); }

void EditorDocument::erase() {
    setBoxesShown(false);
    if (!history_.original().isNull()) show(history_.eraseToOriginal());
}

void EditorDocument::setBoxesShown(bool shown) {
    if (boxesShown_ == shown) return;
    boxesShown_ = shown;
    emit boxesChanged();
}

}  // namespace lumaveil
