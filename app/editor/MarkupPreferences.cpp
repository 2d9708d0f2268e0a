/*
 * Turns stored preferences into a MarkupPreferences value, looking up each key's row in the markup
 * settings table for its stored name, range and default. Invalid size factors stay absent, and
 * strike and underline then take their row default. Opacity is clamped into its row's range. The
 * blur radius falls back to the default when not positive and is otherwise clamped. Flags fall
 * back to the row default when none is stored.
 */
#include "MarkupPreferences.h"

#include "MarkupSettings.h"

#include "platform/UserDefaults.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace lumaveil {

namespace {

// Each reader keeps its row's range; absent means "not stored, of another type, or out of range".
std::optional<double> sizeFactor(const platform::UserDefaults& defaults, const char* key) {
    const MarkupSetting& row = markupSetting(QString::fromLatin1(key));
    const std::optional<double> value = defaults.optDouble(row.key);
    // The lower bound is open and the upper closed, so a stored 0 counts as absent while exactly
    // the maximum is kept.
    if (!value || !std::isfinite(*value) || *value <= row.minimum || *value > row.maximum) return std::nullopt;
    return value;
}

double opacity(const platform::UserDefaults& defaults, const char* key) {
    const MarkupSetting& row = markupSetting(QString::fromLatin1(key));
    const std::optional<double> value = defaults.optDouble(row.key);
    if (!value || !std::isfinite(*value)) return row.defaultValue;
    // Out of range is clamped rather than dropped, so 1.7 becomes the row's maximum while NaN
    // takes the default.
    return std::clamp(*value, row.minimum, row.maximum);
}

// Zero or less would blur nothing while the box counts as done, so it falls back to the default.
int radius(const platform::UserDefaults& defaults, const char* key) {
    const MarkupSetting& row = markupSetting(QString::fromLatin1(key));
    const std::optional<qint64> value = defaults.optInt(row.key);
    if (!value || *value <= 0) return int(row.defaultValue);
    // With a row range of 4..40, a stored 2 becomes 4 and 100 becomes 40.
    return int(std::clamp<qint64>(*value, qint64(row.minimum), qint64(row.maximum)));
}

bool flag(const platform::UserDefaults& defaults, const char* key) {
    const MarkupSetting& row = markupSetting(QString::fromLatin1(key));
    // A nonzero default in the table stands for true.
    return defaults.optBool(row.key).value_or(row.defaultValue != 0);
}

}  // namespace

MarkupPreferences MarkupPreferences::read(const platform::UserDefaults& defaults) {
    MarkupPreferences prefs;
    prefs.redactSize = sizeFactor(defaults, "redactSize");
    prefs.redactRoundedCorner = flag(defaults, "redactRoundedCorner");
    prefs.highlightSize = sizeFactor(defaults, "highlightSize");
    prefs.highlightOpacity = opacity(defaults, "highlightOpacity");
    prefs.highlightRoundedCorner = flag(defaults, "highlightRoundedCorner");
    prefs.strikeSize = sizeFactor(defaults, "strikeSize").value_or(markupSetting(QStringLiteral("strikeSize")).defaultValue);
    prefs.underlineSize =
        sizeFactor(defaults, "underlineSize").value_or(markupSetting(QStringLiteral("underlineSize")).defaultValue);
    prefs.blurRadius = radius(defaults, "blurRadius");
    return prefs;
}

}  // namespace lumaveil
