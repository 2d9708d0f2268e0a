#pragma once

#include <QColor>

namespace quaystone {

// Whether a colour is lighter than `threshold`: its brightness (299 r + 587 g + 114 b) / 1000 in the
// RGB space, rounded to single precision, strictly above the threshold. A colour that has no RGB form
// (an invalid QColor) is not light.
bool isLight(const QColor& color, float threshold);

}  // namespace quaystone
