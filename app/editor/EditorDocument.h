#pragma once

#include "UndoHistory.h"

#include <QImage>
#include <QObject>

namespace lumaveil {

// The picture being edited, apart from any widget: the original as it arrived, the image on screen,
// whether the recognised boxes are shown over it, and the one undo history. Views observe it through
// its signals; tools change it through its verbs. The boxes are an overlay of the view: showing them
// never changes the image or the history. Main thread only.
class EditorDocument : public QObject {
    Q_OBJECT
public:
    explicit EditorDocument(ImageSaver saver = ImageSaver(), QObject* parent = nullptr);

    UndoHistory& history() { return history_; }
    const UndoHistory& history() const { return history_; }

    const QImage& originalImage() const { return original_; }
    const QImage& shownImage() const { return shown_; }

    // A new picture: the original and the image on screen; the history starts over at it and the boxes
    // are hidden. A null image closes the document and empties the history.
    void open(const QImage& image);
    // The history is emptied for a picture a tool will bring in (the first entry comes with it).
    void clearHistory() { history_.clear(); }
    // Puts an image on screen (a markup, a preview, an undo step).
    void show(const QImage& image);
    // One step back, or back to the original; the image on screen follows the history.
    void undo();
    void erase();

    bool boxesShown() const { return boxesShown_; }
    void setBoxesShown(bool shown);

signals:
    // A new picture was opened (or the document closed).
    void opened();
    void imageChanged();
    void boxesChanged();

private:
    UndoHistory history_;
    QImage original_;
    QImage shown_;
    bool boxesShown_ = false;
};

}  // namespace lumaveil
