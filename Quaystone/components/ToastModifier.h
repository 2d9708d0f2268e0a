#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

namespace quaystone {

// The toast's look: a thick-material panel (a near-opaque tint; widgets can't blur what is behind
// them) clipped to radius 20, a hairline in the separator colour at 0.3 inset by 0.5, and a soft
// separator shadow (0.2, radius 4, 2 px down).
class ToastModifier {
public:
    ToastModifier() = delete;

    static constexpr double cornerRadius = 20;

    // The panel's tint in the current appearance.
    static QColor material();
    // A toast's dimmed text: the secondary label colour made just opaque enough to read (4.5:1) on the
    // panel, whose tint is light in the light appearance.
    static QColor secondaryText();

    static void paintBackground(QPainter& painter, const QRectF& rect);
    // Sets the shadow effect on the widget: a ToastEffect, which also fades it.
    static void applyShadow(QWidget* widget);
};

}  // namespace quaystone
