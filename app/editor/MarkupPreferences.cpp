#include "MarkupPreferences.h"

#include "platform/UserDefaults.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace lumaveil {

namespace {

std::optional<double> sizeFactor(const platform::UserDefaults& defaults, const char* key) {
    const std::optional<double> value = defaults.optDouble(QString::fromLatin1(key));
    if (!value || !std::isfinite(*value) || *value <= 0 || *value > MarkupPreferences::maxSizeFactor)
        return std::nullopt;
    return value;
}

double opacity(const platform::UserDefaults& defaults) {
    const std::optional<double> value = defaults.optDouble(QStringLiteral("highlightOpacity"));
    if (!value || !std::isfinite(*value)) return MarkupPreferences::defaultHighlightOpacity;
    return std::clamp(*value, 0.0, 1.0);
}

// Zero or less would blur nothing while the box counts as done, so it falls back to the default; a positive
// value is brought into the settings page's range, which also bounds the kernel the blur allocates.
int storedBlurRadius(const platform::UserDefaults& defaults) {
    const std::optional<qint64> value = defaults.optInt(QStringLiteral("blurRadius"));
    if (!value || *value <= 0) return MarkupPreferences::defaultBlurRadius;
    return int(std::clamp<qint64>(*value, MarkupPreferences::minBlurRadius, MarkupPreferences::maxBlurRadius));
}

}  // namespace

MarkupPreferences MarkupPreferences::read(const platform::UserDefaults& defaults) {
    MarkupPreferences prefs;
    prefs.redactSize = sizeFactor(defaults, "redactSize");
    prefs.redactRoundedCorner = defaults.optBool(QStringLiteral("redactRoundedCorner")).value_or(false);
    prefs.highlightSize = sizeFactor(defaults, "highlightSize");
    prefs.highlightOpacity = opacity(defaults);
    prefs.highlightRoundedCorner = defaults.optBool(QStringLiteral("highlightRoundedCorner")).value_or(false);
    prefs.strikeSize = sizeFactor(defaults, "strikeSize").value_or(1.0);
    prefs.underlineSize = sizeFactor(defaults, "underlineSize").value_or(1.0);
    prefs.blurRadius = storedBlurRadius(defaults);
    return prefs;
}

}  // namespace lumaveil
