#pragma once

#include "editor/StateManager.h"
#include "tools/AppServices.h"

#include <QKeySequence>
#include <QMainWindow>

#include <functional>

class QAction;
class QScreen;

namespace platform {
class TextRecognizer;
}

namespace lumaveil {

class ContentView;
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
    void quitApp();

    // A problem the user should see, in the window's message popup.
    void showProblem(const QString& text);

    // The window's title for the open picture's file name: "name.png — Lumaveil", the app's name alone
    // without a picture or a file.
    static QString titleFor(const QString& pictureName);

    // Seam for tests: what Ctrl+Q ends; the application's event loop by default.
    std::function<void()> quit;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HomeView* home() const;
    void updateTitle();
    QAction* addKeys(const QKeySequence& keys, void (MainWindow::*handler)());
    template <class Button>
    Button* visibleEnabled() const;

    StateManager& state_;
    AppServices services_;
    ContentView* content_;
};

}  // namespace lumaveil
