/*
 * Builds an invisible placeholder that, one event-loop turn after construction, passes its visible
 * top-level window to the callback. It says nothing when there is no window or no callback, or
 * when the placeholder is gone.
 */
#include "WindowAccessor.h"

#include "WindowFinder.h"

#include <QCoreApplication>
#include <QPointer>

namespace quaystone {

WindowAccessor::WindowAccessor(Callback onWindow, QWidget* parent) : QWidget(parent) {
    WindowFinder::makePlaceholder(this);
    QPointer<QWidget> self(this);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, onWindow = std::move(onWindow)] {
            if (!self || !onWindow) return;
            if (QWidget* window = WindowFinder::windowOf(self)) onWindow(window);
        },
        Qt::QueuedConnection);
}

}  // namespace quaystone
