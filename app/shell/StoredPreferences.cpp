/*
 * Converts stored hex colour text to QColor and back, and loads the saved languages and the four
 * markup colours from UserDefaults into StateManager. Default colours are written as text with
 * storedHex and read back through colorFromStoredHex, so stored and default values take the same
 * path. The language list is split on commas and matched by raw value; names that match no
 * language are skipped.
 */
#include "StoredPreferences.h"

#include "editor/DetectionSettings.h"
#include "editor/StateManager.h"
#include "platform/SystemColors.h"
#include "platform/UserDefaults.h"

#include <limits>

namespace lumaveil::StoredPreferences {
namespace {

// Only ASCII hex digits count. Any other character gives −1, which ends the number.
int hexDigit(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

QString defaultLanguageList() {
    QStringList names;
    // The default lists every language in allCases order.
    for (DetectLanguage language : allCases<DetectLanguage>()) names << rawValue(language);
    return names.join(QLatin1Char(','));
}

}  // namespace

QColor colorFromStoredHex(const QString& text) {
    QString rest = text.trimmed();
    rest.remove(QLatin1Char('#'));
    qsizetype i = 0;
    while (i < rest.size() && rest.at(i).isSpace()) ++i;  // dropping a "#" can bring blanks to the front
    // "0x" is skipped only when a hex digit follows it. A lone "0x" reads as 0, which gives black.
    if (i + 1 < rest.size() && rest.at(i) == QLatin1Char('0') &&
        (rest.at(i + 1) == QLatin1Char('x') || rest.at(i + 1) == QLatin1Char('X')) && i + 2 < rest.size() &&
        hexDigit(rest.at(i + 2)) >= 0)
        i += 2;
    quint64 value = 0;
    bool overflow = false;
    for (; i < rest.size(); ++i) {
        const int digit = hexDigit(rest.at(i));
        // Reading stops at the first non-hex character. Example: "FF00zz" reads 0xFF00, giving
        // (0,255,0).
        if (digit < 0) break;
        // Flags when the next shift would push bits out of 64. The value is then replaced by all
        // bits set, which reads as white.
        if (value > (std::numeric_limits<quint64>::max() >> 4)) overflow = true;
        value = (value << 4) | quint64(digit);
    }
    if (overflow) value = std::numeric_limits<quint64>::max();
    // Example: "#1E90FF" gives (30,144,255). Longer numbers keep only their low three bytes, so
    // "AA112233" gives (0x11,0x22,0x33).
    return QColor::fromRgb(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

QString storedHex(const QColor& color) {
    // Each channel is padded to two hex digits and upper-cased, e.g. (30,144,255) becomes
    // "1E90FF". Alpha is not written.
    return QStringLiteral("%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

void loadInto(StateManager& state, const platform::UserDefaults& defaults) {
    const QString languages =
        defaults.optString(QStringLiteral("savedDetecLanguages")).value_or(defaultLanguageList());
    std::vector<DetectLanguage> list;
    // Empty parts are skipped, so "a,,b" and a trailing comma read cleanly.
    for (const QString& name : languages.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const auto language = fromRawValue<DetectLanguage>(name)) list.push_back(*language);
    state.setDetectLanguages(list);

    // Missing keys fall back to the default colour's hex text.
    auto colour = [&](const char* key, const QColor& fallback) {
        return colorFromStoredHex(defaults.optString(QLatin1String(key)).value_or(storedHex(fallback)));
    };
    state.setRedactColor(colour("redactColorHex", platform::SystemColors::black()));
    state.setHighlightColor(colour("highlightColorHex", platform::SystemColors::systemGreen()));
    state.setUnderlineColor(colour("underlineColorHex", platform::SystemColors::systemBlue()));
    state.setStrikeColor(colour("strikeColorHex", platform::SystemColors::black()));
}

}  // namespace lumaveil::StoredPreferences
