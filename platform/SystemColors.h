#pragma once

#include <QColor>
#include <QString>

#include <array>

namespace platform {

// The 35 named system colours, in the order the library declares them.
enum class SystemColor {
    separator,
    lightText,
    darkText,
    placeholderText,
    label,
    secondaryLabel,
    tertiaryLabel,
    quaternaryLabel,
    systemBackground,
    secondarySystemBackground,
    tertiarySystemBackground,
    systemFill,
    secondarySystemFill,
    tertiarySystemFill,
    quaternarySystemFill,
    systemGroupedBackground,
    secondarySystemGroupedBackground,
    tertiarySystemGroupedBackground,
    systemGray,
    systemGray2,
    systemGray3,
    systemGray4,
    systemGray5,
    systemGray6,
    opaqueSeparator,
    link,
    systemBlue,
    systemPurple,
    systemGreen,
    systemYellow,
    systemOrange,
    systemPink,
    systemRed,
    systemTeal,
    systemIndigo,
};

inline constexpr int systemColorCount = 35;

// sRGB channels 0-255 and an opacity 0-1: the published values of each colour.
struct SystemColorRgba {
    int red = 0;
    int green = 0;
    int blue = 0;
    double alpha = 1.0;
};

struct SystemColorValue {
    SystemColor color;
    const char* name;
    SystemColorRgba light;
    SystemColorRgba dark;
};

// The one table of raw values. Quaystone's colour statics are built from it; the editor's defaults
// read the light values through the helpers below.
namespace SystemColors {
const std::array<SystemColorValue, systemColorCount>& table();
const SystemColorValue& value(SystemColor color);
QString name(SystemColor color);

// Light-appearance values as QColor, for the editor's stored defaults.
QColor lightColor(SystemColor color);
inline QColor black() {
    return QColor(0, 0, 0);
}
inline QColor white() {
    return QColor(255, 255, 255);
}
inline QColor systemGreen() {
    return lightColor(SystemColor::systemGreen);
}
inline QColor systemBlue() {
    return lightColor(SystemColor::systemBlue);
}
inline QColor systemRed() {
    return lightColor(SystemColor::systemRed);
}
inline QColor systemOrange() {
    return lightColor(SystemColor::systemOrange);
}
inline QColor systemYellow() {
    return lightColor(SystemColor::systemYellow);
}
}  // namespace SystemColors

}  // namespace platform
