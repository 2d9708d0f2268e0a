#pragma once

#include "platform/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace lumaveil {

// The names the bars and the home screen post to steer the tool controllers. None carries a
// payload except MarkupByText ("searchText").
namespace ToolNotification {
inline const QString undo = QStringLiteral("Undo");
inline const QString save = QStringLiteral("Save");
inline const QString erase = QStringLiteral("Erase");
inline const QString toggleShowingBoundingBox = QStringLiteral("ToggleShowingBoundingBox");
inline const QString toggleDetectingType = QStringLiteral("ToggleDetectingType");
inline const QString markupByText = QStringLiteral("MarkupByText");
inline const QString crop = QStringLiteral("Crop");
inline const QString applyCrop = QStringLiteral("ApplyCrop");
inline const QString filter = QStringLiteral("Filter");
inline const QString applyFilter = QStringLiteral("ApplyFilter");
inline const QString applyDeviceFrame = QStringLiteral("ApplyDeviceFrame");
inline const QString addBackground = QStringLiteral("AddBackground");
inline const QString loadFilterItemViews = QStringLiteral("LoadFilterItemViews");
inline const QString checkClipboardForSharedImage = QStringLiteral("CheckClipboardForSharedImage");
inline const QString photoShared = QStringLiteral("PhotoShared");

inline const QString searchTextKey = QStringLiteral("searchText");
}  // namespace ToolNotification

// The shared adapter from a notification to a controller's handler. The handler runs only while the
// controller exists; a controller destroyed by an earlier handler of the same post is skipped.
template <class Controller>
void dispatchNotificationHandler(Controller* controller, void (Controller::*handler)()) {
    if (controller) (controller->*handler)();
}

template <class Controller>
void dispatchNotificationHandler(Controller* controller, const platform::Notification& notification,
                                 void (Controller::*handler)(const platform::Notification&)) {
    if (controller) (controller->*handler)(notification);
}

// Registers `handler` of `controller` for `name` on `center`.
template <class Controller>
void observeToolNotification(platform::NotificationCenter& center, Controller* controller,
                             const QString& name, void (Controller::*handler)()) {
    center.addObserver(controller, name,
                       [guard = QPointer<Controller>(controller), handler](const platform::Notification&) {
                           dispatchNotificationHandler(guard.data(), handler);
                       });
}

template <class Controller>
void observeToolNotification(platform::NotificationCenter& center, Controller* controller,
                             const QString& name,
                             void (Controller::*handler)(const platform::Notification&)) {
    center.addObserver(controller, name,
                       [guard = QPointer<Controller>(controller), handler](const platform::Notification& n) {
                           dispatchNotificationHandler(guard.data(), n, handler);
                       });
}

// The shared release step: removes the controller from `center` for every name at once.
inline void toolControllerDeinit(platform::NotificationCenter& center, QObject* controller) {
    center.removeObserver(controller);
}

}  // namespace lumaveil
