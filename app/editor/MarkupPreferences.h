#pragma once

#include <optional>

namespace platform {
class UserDefaults;
}

namespace lumaveil {

// The markup settings as the renderers use them, read from the preferences each time a markup is drawn so a
// changed setting applies from the next markup on. A value that is absent, of another type, not finite or
// out of range counts as absent: a bad stored value never makes a markup draw nothing yet count as done.
// Keys, defaults and ranges come from the one table of markup settings (MarkupSettings.h); the
// constants below are its values under the names the renderers and tests use.
struct MarkupPreferences {
    // Size factors outside (0, maxSizeFactor] count as absent. The settings offer 0.5 to 1.5; anything
    // beyond ten times the box is no setting of ours and would paint far outside the word.
    static constexpr double maxSizeFactor = 10.0;
    static constexpr double defaultHighlightOpacity = 0.3;
    static constexpr int defaultBlurRadius = 8;
    // The blur settings page offers 4, 8, ... 40.
    static constexpr int minBlurRadius = 4;
    static constexpr int maxBlurRadius = 40;

    std::optional<double> redactSize;      // absent: the box unscaled
    bool redactRoundedCorner = false;
    std::optional<double> highlightSize;   // absent: exactly the box
    double highlightOpacity = defaultHighlightOpacity;  // clamped to 0..1
    bool highlightRoundedCorner = false;
    double strikeSize = 1.0;
    double underlineSize = 1.0;
    int blurRadius = defaultBlurRadius;    // within minBlurRadius..maxBlurRadius

    // Reads "redactSize", "redactRoundedCorner", "highlightSize", "highlightOpacity", "highlightRoundedCorner",
    // "strikeSize", "underlineSize" and "blurRadius".
    static MarkupPreferences read(const platform::UserDefaults& defaults);
};

}  // namespace lumaveil
