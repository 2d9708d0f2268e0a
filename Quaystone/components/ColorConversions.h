#pragma once

#include "Color.h"

#include <QString>

namespace quaystone {

// Reads 3 (RGB), 6 (RRGGBB) or 8 (AARRGGBB, alpha first) hex digits; "#", blanks and line ends
// around the text are ignored. Any other length gives the near-transparent (1, 1, 0, 1)/255.
Color::RGB hexComponents(const QString& text);

// Upper-case RRGGBB or RRGGBBAA (alpha last), without "#". Components are clamped to 0...1 (not a
// number counts as 0) so the text is always 6 or 8 digits and reads back.
QString hexString(bool alpha, double red, double green, double blue, double alpha_ = 1.0);

double hueToChannel(double t, double p, double q);
Color::RGB hslToRGB(double hue, double saturation, double lightness, double alpha);
Color::HSL rgbToHSL(const Color::RGB& rgb);
Color::HSB rgbToHSB(const Color::RGB& rgb);
Color::RGB hsbToRGB(const Color::HSB& hsb);

}  // namespace quaystone
