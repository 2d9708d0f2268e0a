#pragma once

#include "editor/StateManager.h"
#include "tools/AppServices.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include <functional>

class QAction;
class QScreen;
class QSessionManager;

namespace platform {
class TextRecognizer;
}

namespace lumaveil {

class ContentView;
class DropHighlight;
class HomeView;

// The app's one window, with the desktop's own ways in: dropping an image file or image data, the
// usual keys (each the same path as its button), Ctrl and the wheel or + and - to zoom the text
// tools, and a size that fits the screen it opens on.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static inline const QKeySequence pasteKeys{Qt::CTRL | Qt::Key_V};
    static inline const QKeySequence openKeys{Qt::CTRL | Qt::Key_O};
    static inline const QKeySequence saveKeys{Qt::CTRL | Qt::Key_S};
    static inline const QKeySequence undoKeys{Qt::CTRL | Qt::Key_Z};
    static inline const QKeySequence quitKeys{Qt::CTRL | Qt::Key_Q};
    static constexpr double zoomStep = 1.25;
    // Fits 1366 x 768 at scale 1 and 1920 x 1080 at scale 1.5 with a panel and a title bar.
    static inline const QSize minimumWindowSize{400, 560};
    static inline const QSize preferredWindowSize{1100, 860};

    MainWindow(StateManager& state, platform::TextRecognizer& recognizer, const AppServices& services,
               QWidget* parent = nullptr);

    ContentView* content() const { return content_; }

    // The default size and place on `screen`'s available area, never below the minimum it can hold.
    void fitToScreen(const QScreen* screen);
    static QSize defaultSize(const QRect& available);

    // The gestures, also called by the keys and by drops.
    void takeDroppedFile(const QString& path);
    void paste();
    void openPhoto();
    void save();
    void undo();
    void escape();
    void zoom(double factor);
    // Quits, after asking when there is work a quit would lose (see hasUnsavedWork): "Save…" opens
    // the share sheet's Save As and quits once the picture is written, "Discard" quits, "Cancel" (the
    // default, and Escape) stays. The window's close button asks the same.
    void quitApp();
    // Markups beyond the opened picture in the history, or strokes on the draw tool's canvas not yet
    // merged into it.
    bool hasUnsavedWork() const;
    // The question on screen while it is asked; null otherwise.
    QMessageBox* quitQuestion() const { return quitQuestion_; }
    // Over the editor area while a drag holding a picture is over the window.
    DropHighlight* dropHighlight() const { return dropHighlight_; }
    static inline const QString saveAndQuitText = QStringLiteral("Save…");
    static inline const QString discardText = QStringLiteral("Discard");

    // A problem the user should see, in the window's message popup.
    void showProblem(const QString& text);

    // The window's title for the open picture's file name: "name.png — Lumaveil", the app's name alone
    // without a picture or a file.
    static QString titleFor(const QString& pictureName);

    // Seam for tests: what Ctrl+Q ends; the application's event loop by default.
    std::function<void()> quit;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HomeView* home() const;
    void askBeforeQuitting();
    void saveThenQuit();
    void quitNow();
    void commitData(QSessionManager& manager);
    void updateTitle();
    QAction* addKeys(const QKeySequence& keys, void (MainWindow::*handler)());
    template <class Button>
    Button* visibleEnabled() const;

    StateManager& state_;
    AppServices services_;
    ContentView* content_;
    QPointer<QMessageBox> quitQuestion_;
    DropHighlight* dropHighlight_;
    bool quitting_ = false;
};

}  // namespace lumaveil
