#pragma once

class QWidget;
class QWindow;

namespace quaystone {

// Where system requests (such as the review prompt) anchor: the focused window while the
// application is active, never a window of an inactive or hidden application.
class WindowLookup {
public:
    WindowLookup() = delete;

    static QWindow* foregroundActiveWindowScene();
    // The active top-level widget of that scene, or null.
    static QWidget* activeKeyWindow();
    // Ends text editing anywhere in the app by taking focus from the focused widget.
    static void endEditing();
};

}  // namespace quaystone
