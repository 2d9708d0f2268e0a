/*
 * Reports, once and one event-loop turn later, the top-level window that a zero-size placeholder
 * sits in. windowOf decides what counts as a window, and findWindow attaches such a placeholder to
 * a view.
 */
#include "WindowFinder.h"

#include <QCoreApplication>
#include <QPointer>

namespace quaystone {

void WindowFinder::makePlaceholder(QWidget* w) {
    w->setFixedSize(0, 0);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
}

QWidget* WindowFinder::windowOf(const QWidget* placeholder) {
    if (!placeholder) return nullptr;
    QWidget* top = placeholder->window();
    // A placeholder with no parent is its own window and so counts as none; the top-level widget
    // also needs a native window handle and must be visible.
    if (top == placeholder || !top->windowHandle() || !top->isVisible()) return nullptr;
    return top;
}

WindowFinder::WindowFinder(Callback callback, QWidget* parent) : QWidget(parent) {
    makePlaceholder(this);
    QPointer<QWidget> self(this);
    // Queued on the application, not on this widget, so the report comes even when it is gone.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, callback = std::move(callback)] {
            // Unlike WindowAccessor, the callback runs even when the placeholder was destroyed or
            // finds no window, and then it gets null.
            if (callback) callback(self ? windowOf(self) : nullptr);
        },
        Qt::QueuedConnection);
}

QWidget* findWindow(QWidget* view, WindowFinder::Callback callback) {
    auto* finder = new WindowFinder(std::move(callback), view);
    // lower puts the finder at the bottom of the view's child stacking order.
    finder->lower();
    return view;
}

}  // namespace quaystone
