#pragma once

#include <QSizePolicy>
#include <QWidget>

#include <algorithm>

namespace quaystone {

// Gives `widget` a priority for spare room in whatever layout holds it: its size policy's stretch
// (0 to 255; a layout shares extra room among its items in proportion to it) along `orientations`.
// Returns the same widget, so it chains where the widget is made: layout->addWidget(withPriority(w, 2)).
template <class Widget>
Widget* withPriority(Widget* widget, int priority, Qt::Orientations orientations = Qt::Horizontal | Qt::Vertical) {
    const int stretch = std::clamp(priority, 0, 255);
    QSizePolicy policy = widget->sizePolicy();
    if (orientations & Qt::Horizontal) policy.setHorizontalStretch(stretch);
    if (orientations & Qt::Vertical) policy.setVerticalStretch(stretch);
    widget->setSizePolicy(policy);
    return widget;
}

}  // namespace quaystone
