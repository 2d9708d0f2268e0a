#pragma once

#include "Appearance.h"

#include "platform/SystemColors.h"

#include <QColor>
#include <QHashFunctions>
#include <QLinearGradient>
#include <QPointF>
#include <QString>

#include <optional>
#include <utility>

namespace quaystone {

// The library's colour value: extended-sRGB components as doubles, never rounded or clamped, with
// an optional dark-appearance value. QColor stores 16-bit channels, so it is used only to paint.
class Color {
public:
    struct RGB {
        double red = 0, green = 0, blue = 0, alpha = 0;
        bool operator==(const RGB&) const = default;
    };
    struct HSB {
        double hue = 0, saturation = 0, brightness = 0, alpha = 0;
        bool operator==(const HSB&) const = default;
    };
    struct HSL {
        double hue = 0, saturation = 0, lightness = 0, alpha = 0;
        bool operator==(const HSL&) const = default;
    };
    // Name space for operations host code adds to colours.
    struct Ext {};

    Color() = default;  // clear
    explicit Color(const RGB& rgba) : light_(rgba) {}

    static Color sRGB(double red, double green, double blue, double opacity = 1.0);
    static Color hex(const QString& text);
    static Color hsb(const HSB& hsb);
    // Hue, saturation and brightness in percent.
    static Color hsb(double huePercent, double saturationPercent, double brightnessPercent);
    static Color fromQColor(const QColor& color);
    static Color dynamic(const Color& light, const Color& dark);
    static Color dynamic(const QColor& light, const QColor& dark);
    static Color dynamic(const QString& lightHex, const QString& darkHex);
    static Color system(platform::SystemColor which);

    bool isDynamic() const { return dark_.has_value(); }
    RGB resolved(ColorScheme scheme) const;
    RGB rgbaComponents() const { return resolved(Appearance::current()); }
    HSB hsbaComponents() const;
    HSL hslComponents() const;

    QString toHex(bool alpha = false) const;
    QString id() const { return toHex(false); }
    // Clamped to what QColor holds; for painting only.
    QColor toQColor() const { return toQColor(Appearance::current()); }
    QColor toQColor(ColorScheme scheme) const;
    // Resolved for `scheme`, and made just opaque enough to reach `ratio` against the opaque
    // `background`: a dimmed label keeps its hue and stays as dim as still reads (text needs 4.5:1).
    QColor legibleOn(const QColor& background, ColorScheme scheme, double ratio = 4.5) const;
    // Resolved for `scheme`, and shaded towards black or tinted towards white, whichever end stands
    // further from the opaque `background`, just far enough to reach `ratio` against it: an accent
    // text, or a fill under white text, keeps its hue and stays as close to itself as still reads.
    QColor readableOn(const QColor& background, ColorScheme scheme, double ratio = 4.5) const;

    Color lightened(double amount) const;
    Color darkened(double amount) const;
    Color saturated(double amount) const;
    Color brightened(double amount) const;
    Color inverted() const;
    Color blended(const Color& over) const;
    // The first stop of the light gradient: HSL lightness max(l + 0.1, 0.1).
    Color lightGradientStart() const;
    // Start and end in unit points of the painted rectangle.
    QLinearGradient lightGradient(QPointF start, QPointF end) const;

    double relativeLuminance() const;
    double contrastRatio(const Color& other) const;
    // Grey-scale white component above (light) or below (dark) the threshold; equal is neither.
    bool isLight(double threshold = 0.5) const;
    bool isDark(double threshold = 0.5) const;

    bool operator==(const Color&) const = default;

    static const Color& separator();
    static const Color& lightText();
    static const Color& darkText();
    static const Color& placeholderText();
    static const Color& label();
    static const Color& secondaryLabel();
    static const Color& tertiaryLabel();
    static const Color& quaternaryLabel();
    static const Color& systemBackground();
    static const Color& secondarySystemBackground();
    static const Color& tertiarySystemBackground();
    static const Color& systemFill();
    static const Color& secondarySystemFill();
    static const Color& tertiarySystemFill();
    static const Color& quaternarySystemFill();
    static const Color& systemGroupedBackground();
    static const Color& secondarySystemGroupedBackground();
    static const Color& tertiarySystemGroupedBackground();
    static const Color& systemGray();
    static const Color& systemGray2();
    static const Color& systemGray3();
    static const Color& systemGray4();
    static const Color& systemGray5();
    static const Color& systemGray6();
    static const Color& opaqueSeparator();
    static const Color& link();
    static const Color& systemBlue();
    static const Color& systemPurple();
    static const Color& systemGreen();
    static const Color& systemYellow();
    static const Color& systemOrange();
    static const Color& systemPink();
    static const Color& systemRed();
    static const Color& systemTeal();
    static const Color& systemIndigo();

private:
    RGB light_;
    std::optional<RGB> dark_;
};

inline size_t qHash(const Color::RGB& c, size_t seed = 0) {
    return qHashMulti(seed, c.red, c.green, c.blue, c.alpha);
}
inline size_t qHash(const Color::HSB& c, size_t seed = 0) {
    return qHashMulti(seed, c.hue, c.saturation, c.brightness, c.alpha);
}
inline size_t qHash(const Color::HSL& c, size_t seed = 0) {
    return qHashMulti(seed, c.hue, c.saturation, c.lightness, c.alpha);
}

}  // namespace quaystone
