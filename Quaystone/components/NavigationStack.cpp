/*
 * Uses a QStackedWidget as a screen stack. Index 0 holds the root, push adds a screen on top and
 * shows it, and pop removes the top screen and deletes it later. Value pushes look up a
 * Destination factory by the value's meta-type id.
 */
#include "NavigationStack.h"

namespace quaystone {

NavigationStack::NavigationStack(QWidget* root, QWidget* parent) : QStackedWidget(parent) {
    addWidget(root);
}

void NavigationStack::push(QWidget* screen) {
    if (!screen) return;
    addWidget(screen);
    setCurrentWidget(screen);
    emit pushed(screen);
}

void NavigationStack::pushValue(const QVariant& value) {
    const auto destination = destinations_.constFind(value.metaType().id());
    if (destination == destinations_.constEnd()) return;  // no destination for this type: nothing happens
    push((*destination)(value));
}

void NavigationStack::pop() {
    if (count() <= 1) return;
    QWidget* top = widget(count() - 1);
    removeWidget(top);
    top->deleteLater();
    // After the removal the new last widget, which is the previous screen, becomes current.
    setCurrentIndex(count() - 1);
}

void NavigationStack::setDestination(QMetaType type, Destination destination) {
    // insert replaces any destination registered earlier for the same type.
    destinations_.insert(type.id(), std::move(destination));
}

NavigationStack* NavigationStack::nearest(const QWidget* widget) {
    // The search starts at the parent, so a stack never finds itself, only a stack that encloses
    // it.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* stack = qobject_cast<NavigationStack*>(w)) return stack;
    return nullptr;
}

}  // namespace quaystone
