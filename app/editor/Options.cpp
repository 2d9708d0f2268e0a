/*
 * Gives each markup an icon name and a display title, and each device frame its bezel colour.
 */
#include "Options.h"

#include <QStringList>

namespace lumaveil {

QString markupOptionIconName(MarkupOption option) {
    switch (option) {
        case MarkupOption::redact:
            return QStringLiteral("ic-redact");
        case MarkupOption::highlight:
            return QStringLiteral("ic-highlight");
        case MarkupOption::strikethrough:
            return QStringLiteral("ic-strikethrough");
        case MarkupOption::underline:
            return QStringLiteral("ic-underline");
        case MarkupOption::blur:
            return QStringLiteral("ic-blur");
        case MarkupOption::pixelate:
            return QStringLiteral("ic-pixelated");
        case MarkupOption::invert:
            return QStringLiteral("ic-invert");
        case MarkupOption::focus:
            return QStringLiteral("ic-focus");
    }
    // A value outside the listed cases gets an empty icon name.
    return {};
}

QString markupOptionTitle(MarkupOption option) {
    // "Strike" is lowered to "strike" and then capitalised back to "Strike"; "redact" becomes
    // "Redact". Splitting on single spaces keeps empty words, which stay empty.
    QStringList words = rawValue(option).split(QLatin1Char(' '));
    for (QString& word : words) {
        word = word.toLower();
        if (!word.isEmpty()) word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

// Every case but titanium is a neutral grey, from near-black (0.08) to near-white (0.92). A value
// outside the cases falls back to the black frame's grey.
QColor deviceFrameColor(DeviceFrameOption option) {
    auto grey = [](double level) { return QColor::fromRgbF(float(level), float(level), float(level), 1.0f); };
    switch (option) {
        case DeviceFrameOption::iphoneBlack: return grey(0.08);
        case DeviceFrameOption::iphoneWhite: return grey(0.92);
        case DeviceFrameOption::iphoneTitanium: return QColor::fromRgbF(0.62f, 0.63f, 0.65f, 1.0f);
        case DeviceFrameOption::iphoneClassic: return grey(0.12);
        case DeviceFrameOption::ipad: return grey(0.1);
    }
    return grey(0.08);
}

}  // namespace lumaveil
