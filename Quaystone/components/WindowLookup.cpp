/*
 * Finds the window that system requests anchor to, going from the application's state through its
 * focused native window to the widget that owns it; it can also drop keyboard focus.
 */
#include "WindowLookup.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace quaystone {

QWindow* WindowLookup::foregroundActiveWindowScene() {
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) return nullptr;
    QWindow* window = QGuiApplication::focusWindow();
    return window && window->isVisible() ? window : nullptr;
}

QWidget* WindowLookup::activeKeyWindow() {
    QWindow* scene = foregroundActiveWindowScene();
    if (!scene) return nullptr;
    QWidget* active = QApplication::activeWindow();
    // The active widget counts only when its native window is that same focused scene, so a widget
    // that is active while another window holds focus gives null.
    return active && active->windowHandle() == scene ? active : nullptr;
}

void WindowLookup::endEditing() {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
}

}  // namespace quaystone
