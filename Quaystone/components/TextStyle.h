/*
 * Defines the app's text styles, each style's pixel size, and a font built from the style; callers
 * pass a style to font() to size their text.
 */
#pragma once

#include <QFont>

namespace quaystone {

enum class TextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    subheadline,
    body,
    callout,
    footnote,
    caption,
    caption2
};

// Nominal sizes in points; one point is one device-independent pixel here.
constexpr double pointSize(TextStyle style) {
    switch (style) {
        case TextStyle::largeTitle:
            return 34;
        case TextStyle::title:
            return 28;
        case TextStyle::title2:
            return 22;
        case TextStyle::title3:
            return 20;
        case TextStyle::headline:
            return 17;
        case TextStyle::subheadline:
            return 15;
        case TextStyle::body:
            return 17;
        case TextStyle::callout:
            return 16;
        case TextStyle::footnote:
            return 13;
        case TextStyle::caption:
            return 12;
        case TextStyle::caption2:
            return 11;
    }
    // Reached only for a value outside the enumerators; it falls back to the body size of 17.
    return 17;
}

// The application font at the style's size; headlines are semibold.
inline QFont font(TextStyle style, QFont base = QFont()) {
    // setPixelSize takes an int; every size in pointSize is whole, so the cast loses nothing.
    base.setPixelSize(static_cast<int>(pointSize(style)));
    if (style == TextStyle::headline) base.setWeight(QFont::DemiBold);
    return base;
}

}  // namespace quaystone
