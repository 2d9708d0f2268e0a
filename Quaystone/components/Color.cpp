/*
 * Stores a colour as a light RGBA value plus an optional dark one. It can be built from sRGB
 * numbers, hex text, HSB, a QColor, a light and dark pair, or the platform's system table.
 * resolved picks the dark part in the dark scheme and otherwise falls back to the light one, and
 * toQColor clamps the result for painting. Adjustments convert to HSL or HSB through the
 * conversion helpers and return new colours. The contrast helpers use relative luminance to find
 * the alpha or mix level that reaches a given contrast ratio.
 */
#include "Color.h"

#include "ColorConversions.h"

#include <algorithm>
#include <cmath>

namespace quaystone {

namespace {
Color::RGB fromQ(const QColor& c) {
    const QColor rgb = c.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

Color::RGB fromSystem(const platform::SystemColorRgba& c) {
    // System channels come as 0 to 255 while alpha is already 0 to 1, so only the three colour
    // channels are divided.
    return {c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha};
}

double linearised(double c) {
    // Converts an sRGB channel to linear light: 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about
    // 0.214.
    return c < 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double whiteComponent(const Color::RGB& c) {
    // A grey is its own white; the weighted sum would make 0.5 into 0.49999999999999994.
    if (c.red == c.green && c.green == c.blue) return c.red;
    // The weights sum to 1, so white stays at 1 and black at 0.
    return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue;
}
}  // namespace

Color Color::sRGB(double red, double green, double blue, double opacity) {
    return Color(RGB{red, green, blue, opacity});
}

Color Color::hex(const QString& text) {
    return Color(hexComponents(text));
}

Color Color::hsb(const HSB& hsb) {
    return Color(hsbToRGB(hsb));
}

Color Color::hsb(double h, double s, double b) {
    // All three arguments are percentages: hsb(50, 100, 100) becomes HSB{0.5, 1, 1} with full
    // opacity.
    return hsb(HSB{h / 100, s / 100, b / 100, 1.0});
}

Color Color::fromQColor(const QColor& color) {
    return Color(fromQ(color));
}

Color Color::dynamic(const Color& light, const Color& dark) {
    // Each argument is resolved in its own scheme, so a dynamic colour passed as light gives its
    // light half and one passed as dark gives its dark half.
    Color c(light.resolved(ColorScheme::light));
    c.dark_ = dark.resolved(ColorScheme::dark);
    return c;
}

Color Color::dynamic(const QColor& light, const QColor& dark) {
    return dynamic(fromQColor(light), fromQColor(dark));
}

Color Color::dynamic(const QString& lightHex, const QString& darkHex) {
    return dynamic(hex(lightHex), hex(darkHex));
}

Color Color::system(platform::SystemColor which) {
    const platform::SystemColorValue& v = platform::SystemColors::value(which);
    Color c(fromSystem(v.light));
    c.dark_ = fromSystem(v.dark);
    return c;
}

Color::RGB Color::resolved(ColorScheme scheme) const {
    return scheme == ColorScheme::dark && dark_ ? *dark_ : light_;
}

Color::HSB Color::hsbaComponents() const {
    return rgbToHSB(rgbaComponents());
}

Color::HSL Color::hslComponents() const {
    return rgbToHSL(rgbaComponents());
}

QString Color::toHex(bool alpha) const {
    const RGB c = rgbaComponents();
    return hexString(alpha, c.red, c.green, c.blue, c.alpha);
}

QColor Color::toQColor(ColorScheme scheme) const {
    const RGB c = resolved(scheme);
    // NaN becomes 0 and anything outside 0 to 1 is clamped, so 1.2 paints as 1.0 and -0.1 as 0.
    const auto unit = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(static_cast<float>(unit(c.red)), static_cast<float>(unit(c.green)),
                            static_cast<float>(unit(c.blue)), static_cast<float>(unit(c.alpha)));
}

Color Color::lightened(double x) const {
    const HSL c = hslComponents();
    return Color(hslToRGB(c.hue, c.saturation, std::max(x, c.lightness + x), c.alpha));
}

Color Color::darkened(double x) const {
    const HSL c = hslComponents();
    return Color(hslToRGB(c.hue, c.saturation, std::min(c.lightness - x, 1 - x), c.alpha));
}

Color Color::saturated(double amount) const {
    HSB c = hsbaComponents();
    c.saturation += amount;
    return hsb(c);
}

Color Color::brightened(double amount) const {
    HSB c = hsbaComponents();
    c.brightness += amount;
    return hsb(c);
}

Color Color::inverted() const {
    const RGB c = rgbaComponents();
    return Color(RGB{1 - c.red, 1 - c.green, 1 - c.blue, c.alpha});
}

Color Color::blended(const Color& over) const {
    const RGB c = rgbaComponents();
    const RGB o = over.rgbaComponents();
    // Source-over blending with the upper colour's alpha: black at 0.25 over white gives 0.75 per
    // channel. The result keeps this colour's own alpha.
    const auto mix = [&](double a, double b) { return o.alpha * b + (1 - o.alpha) * a; };
    return Color(RGB{mix(c.red, o.red), mix(c.green, o.green), mix(c.blue, o.blue), c.alpha});
}

Color Color::lightGradientStart() const {
    const HSL c = hslComponents();
    // Lightness rises by 0.1 with a floor of 0.1: a lightness of 0.5 starts at 0.6, and black
    // starts at 0.1.
    return Color(hslToRGB(c.hue, c.saturation, std::max(c.lightness + 0.1, 0.1), c.alpha));
}

QLinearGradient Color::lightGradient(QPointF start, QPointF end) const {
    QLinearGradient gradient(start, end);
    // ObjectMode takes start and end as fractions of the painted shape's bounds, so one gradient
    // fits any size.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, lightGradientStart().toQColor());
    gradient.setColorAt(1, toQColor());
    return gradient;
}

double Color::relativeLuminance() const {
    const RGB c = rgbaComponents();
    return 0.2126 * linearised(c.red) + 0.7152 * linearised(c.green) + 0.0722 * linearised(c.blue);
}

double Color::contrastRatio(const Color& other) const {
    const double a = relativeLuminance(), b = other.relativeLuminance();
    // The result is the same whichever colour is which; white against black gives 1.05 / 0.05 =
    // 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor Color::legibleOn(const QColor& background, ColorScheme scheme, double ratio) const {
    QColor text = toQColor(scheme);
    const Color under = fromQColor(background);
    // Opacity rises from the text's own alpha in steps of 0.02. Each step is judged by compositing
    // the text over the background, and the first that reaches the ratio is returned; text that is
    // already opaque skips the loop.
    for (double alpha = text.alphaF(); alpha < 1.0; alpha = std::min(1.0, alpha + 0.02)) {
        text.setAlphaF(float(alpha));
        if (under.blended(fromQColor(text)).contrastRatio(under) >= ratio) return text;
    }
    // No step reached the ratio, so the text comes back fully opaque.
    text.setAlphaF(1.0f);
    return text;
}

QColor Color::readableOn(const QColor& background, ColorScheme scheme, double ratio) const {
    const RGB c = resolved(scheme);
    const Color under = fromQColor(background);
    // Mixes toward black when black contrasts with the background at least as well as white does,
    // and toward white otherwise.
    const double end = under.contrastRatio(sRGB(0, 0, 0)) >= under.contrastRatio(sRGB(1, 1, 1)) ? 0.0 : 1.0;
    constexpr int steps = 100;
    QColor mixed;
    // Moves in 1% steps from the colour itself (t = 0) to the pure end colour (t = 1); if no step
    // reaches the ratio, mixed is left at the end colour.
    for (int step = 0; step <= steps; ++step) {
        const double t = double(step) / steps;
        const auto towardsEnd = [&](double v) { return v + (end - v) * t; };
        // Judged as it is painted, in whole 8-bit levels.
        mixed = QColor::fromRgba(sRGB(towardsEnd(c.red), towardsEnd(c.green), towardsEnd(c.blue), c.alpha)
                                     .toQColor(scheme)
                                     .rgba());
        if (under.blended(fromQColor(mixed)).contrastRatio(under) >= ratio) break;
    }
    return mixed;
}

bool Color::isLight(double threshold) const {
    // Both this test and isDark are strict, so with the same threshold a colour whose white
    // component equals it counts as neither light nor dark.
    return whiteComponent(rgbaComponents()) > threshold;
}

bool Color::isDark(double threshold) const {
    return whiteComponent(rgbaComponents()) < threshold;
}

// Each named colour is made once, on first use; function-local statics make that thread-safe.
#define QUAYSTONE_SYSTEM_COLOR(name)                                    \
    const Color& Color::name() {                                        \
        static const Color color = system(platform::SystemColor::name); \
        return color;                                                   \
    }
QUAYSTONE_SYSTEM_COLOR(separator)
QUAYSTONE_SYSTEM_COLOR(lightText)
QUAYSTONE_SYSTEM_COLOR(darkText)
QUAYSTONE_SYSTEM_COLOR(placeholderText)
QUAYSTONE_SYSTEM_COLOR(label)
QUAYSTONE_SYSTEM_COLOR(secondaryLabel)
QUAYSTONE_SYSTEM_COLOR(tertiaryLabel)
QUAYSTONE_SYSTEM_COLOR(quaternaryLabel)
QUAYSTONE_SYSTEM_COLOR(systemBackground)
QUAYSTONE_SYSTEM_COLOR(secondarySystemBackground)
QUAYSTONE_SYSTEM_COLOR(tertiarySystemBackground)
QUAYSTONE_SYSTEM_COLOR(systemFill)
QUAYSTONE_SYSTEM_COLOR(secondarySystemFill)
QUAYSTONE_SYSTEM_COLOR(tertiarySystemFill)
QUAYSTONE_SYSTEM_COLOR(quaternarySystemFill)
QUAYSTONE_SYSTEM_COLOR(systemGroupedBackground)
QUAYSTONE_SYSTEM_COLOR(secondarySystemGroupedBackground)
QUAYSTONE_SYSTEM_COLOR(tertiarySystemGroupedBackground)
QUAYSTONE_SYSTEM_COLOR(systemGray)
QUAYSTONE_SYSTEM_COLOR(systemGray2)
QUAYSTONE_SYSTEM_COLOR(systemGray3)
QUAYSTONE_SYSTEM_COLOR(systemGray4)
QUAYSTONE_SYSTEM_COLOR(systemGray5)
QUAYSTONE_SYSTEM_COLOR(systemGray6)
QUAYSTONE_SYSTEM_COLOR(opaqueSeparator)
QUAYSTONE_SYSTEM_COLOR(link)
QUAYSTONE_SYSTEM_COLOR(systemBlue)
QUAYSTONE_SYSTEM_COLOR(systemPurple)
QUAYSTONE_SYSTEM_COLOR(systemGreen)
QUAYSTONE_SYSTEM_COLOR(systemYellow)
QUAYSTONE_SYSTEM_COLOR(systemOrange)
QUAYSTONE_SYSTEM_COLOR(systemPink)
QUAYSTONE_SYSTEM_COLOR(systemRed)
QUAYSTONE_SYSTEM_COLOR(systemTeal)
QUAYSTONE_SYSTEM_COLOR(systemIndigo)
#undef QUAYSTONE_SYSTEM_COLOR

}  // namespace quaystone
