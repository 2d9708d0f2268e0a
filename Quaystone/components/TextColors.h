#pragma once

#include <QColor>

class QWidget;

namespace quaystone {

// Draws `label`'s text (a QLabel's, a LimitedTextLabel's: the window-text role) in `color`.
void setTextColor(QWidget* label, const QColor& color);

// Keeps `label`'s text in its palette's placeholder colour, the host style's dimmed text, made just opaque
// enough to read (4.5:1) on the palette's window colour; again whenever the palette changes, so a host page
// that restyles the view is followed as the placeholder role alone would be.
void dimTextLegibly(QWidget* label);

}  // namespace quaystone
