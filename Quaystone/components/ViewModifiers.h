#pragma once

#include "Color.h"
#include "InverseMaskEffect.h"
#include "OperatingSystemVersion.h"
#include "RoundedCorner.h"
#include "services/Debouncer.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QBoxLayout;
class QListView;

namespace quaystone {

class PressedEffect;

// View modifiers as functions on widgets. Apply them before the widget goes into a layout, as a
// chain: each returns the widget to place, which is the same widget, or a ModifierHost around it
// when the widget's one graphics-effect slot is already taken. Mapping:
//   frames          -> fixed sizes (labels centre their content)
//   clips, borders  -> RoundedClipEffect; pressed look -> PressedEffect; inverse mask -> InverseMaskEffect
//   gestures, links -> event filters owned by the widget
//   hidden          -> hidden while keeping its place in the layout
//   version gates   -> checked on every call against OperatingSystemVersion

QWidget* rowSpacing(QListView* list, double spacing);
QBoxLayout* rowSpacing(QBoxLayout* layout, double spacing);
QWidget* squareFrame(QWidget* view, double size);
QWidget* frameOfSize(QWidget* view, QSizeF size);
QWidget* continuousCornerRadius(QWidget* view, double radius);
// Only the given corners are rounded.
QWidget* cornerRadius(QWidget* view, double radius, Corners corners);
QWidget* roundedBorder(QWidget* view, const Color& color, double radius);
// Calling it again on the returned widget changes the state of the same effect.
QWidget* pressedEffect(QWidget* view, bool isPressed);
PressedEffect* pressedEffectOf(QWidget* view);
QWidget* conditionallyHidden(QWidget* view, bool hidden);
inline QWidget* erasedToAnyView(QWidget* view) {
    return view;
}
template <class F>
auto modify(QWidget* view, F&& transform) {
    return std::forward<F>(transform)(view);
}
// Every press-release calls singleTap; a double click also calls doubleTap.
QWidget* onSingleAndDoubleTap(QWidget* view, std::function<void()> singleTap,
                              std::function<void()> doubleTap);
// A click opens the address with the desktop's handler (replaceable for tests).
QWidget* webLink(QWidget* view, const QUrl& url);
void setUrlOpener(std::function<bool(const QUrl&)> opener);
// Writes the widget's size after each resize or show, one event-loop turn later; equal sizes are
// written again.
QWidget* readSize(QWidget* view, std::function<void(QSizeF)> write);
QWidget* inverseMask(QWidget* view, InverseMaskEffect::MaskPainter mask);
QWidget* inlineNavigationTitle(QWidget* view);
QWidget* noAutocapitalization(QWidget* view);

// 16.4 and later: the sheet corner radius, read by the presenting sheet from the widget.
QWidget* presentationCornerRadiusIfAvailable(QWidget* view, double radius);
inline constexpr const char* presentationCornerRadiusProperty = "quaystonePresentationCornerRadius";
// The content is drawn behind the view either way; 17.0 and later mark it as the container background.
QWidget* widgetContainerBackground(QWidget* view, const std::function<QWidget*()>& content);
inline constexpr const char* widgetContainerBackgroundProperty = "quaystoneWidgetContainerBackground";

struct WidgetConfiguration {
    bool promptsForUserConfiguration = false;
};
// 18.0 and later only.
WidgetConfiguration promptsForUserConfigurationIfAvailable(WidgetConfiguration configuration);

// Runs action with the last value of a burst of signals, seconds after the burst ends, on the
// widget's thread. Pending work dies with the widget.
template <class Sender, class Arg, class Action>
QWidget* onDebouncedReceive(QWidget* view, Sender* sender, void (Sender::*signal)(Arg), double seconds,
                            Action action) {
    using Value = std::decay_t<Arg>;
    auto debouncer = std::make_shared<Debouncer>(seconds, view);
    QObject::connect(sender, signal, view, [debouncer, action](Arg value) {
        debouncer->debounce([action, value = Value(value)] { action(value); });
    });
    return view;
}

}  // namespace quaystone
