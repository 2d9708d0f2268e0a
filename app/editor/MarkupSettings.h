#pragma once

#include <QString>

#include <vector>

namespace lumaveil {

// One table of the stored markup settings: the key, the kind of value, its default and the range a
// stored value must keep. The renderers' preferences and the settings pages both read it, so a key,
// a default or a limit is written down once.
struct MarkupSetting {
    enum class Type {
        sizeFactor,  // a factor of the box; outside (minimum, maximum] counts as absent
        opacity,     // brought into [minimum, maximum]
        radius,      // a whole number; zero or less counts as absent, the rest is brought into range
        flag,        // on or off
    };

    QString key;
    Type type;
    double defaultValue;
    double minimum;
    double maximum;
};

const std::vector<MarkupSetting>& markupSettings();
// The row of `key`; every key the app stores has one (an unknown key is a programming error).
const MarkupSetting& markupSetting(const QString& key);

}  // namespace lumaveil
