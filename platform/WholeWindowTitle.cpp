#include "WholeWindowTitle.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {
constexpr char wholeTitleProperty[] = "platformWholeWindowTitle";
}

void WholeWindowTitle::apply(QWidget& window, const QString& title) {
    const QString displayName = QGuiApplication::applicationDisplayName();
    // Without a display name of its own (it then reads as the application's name) the platform adds
    // nothing, and setting one now would add it to every other window.
    const bool named = displayName != QCoreApplication::applicationName();
    // Every title ends with an empty name, so the platform adds nothing while it is empty.
    if (named) QGuiApplication::setApplicationDisplayName(QString());
    window.setWindowTitle(title);
    if (QWindow* native = window.windowHandle(); native && window.testAttribute(Qt::WA_WState_Created))
        native->setTitle(title);  // given to the platform again even when the text is unchanged
    else
        window.winId();  // made now, and titled as it is made
    if (named) QGuiApplication::setApplicationDisplayName(displayName);
    window.setProperty(wholeTitleProperty, title);
}

bool WholeWindowTitle::isWhole(const QWidget& window) {
    const QVariant whole = window.property(wholeTitleProperty);
    return whole.isValid() && whole.toString() == window.windowTitle();
}

}  // namespace platform
