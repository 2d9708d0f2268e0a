#include "MarkupSettings.h"

#include <QtGlobal>

namespace lumaveil {

namespace {

// The settings offer 0.5 to 1.5; anything beyond ten times the box is no setting of ours and would
// paint far outside the word.
constexpr double maxSizeFactor = 10.0;

}  // namespace

const std::vector<MarkupSetting>& markupSettings() {
    using T = MarkupSetting::Type;
    static const std::vector<MarkupSetting> table{
        {QStringLiteral("redactSize"), T::sizeFactor, 1.0, 0.0, maxSizeFactor},
        {QStringLiteral("redactRoundedCorner"), T::flag, 0, 0, 1},
        {QStringLiteral("highlightSize"), T::sizeFactor, 1.0, 0.0, maxSizeFactor},
        {QStringLiteral("highlightOpacity"), T::opacity, 0.3, 0.0, 1.0},
        {QStringLiteral("highlightRoundedCorner"), T::flag, 0, 0, 1},
        {QStringLiteral("strikeSize"), T::sizeFactor, 1.0, 0.0, maxSizeFactor},
        {QStringLiteral("underlineSize"), T::sizeFactor, 1.0, 0.0, maxSizeFactor},
        // The blur page offers 4, 8, ... 40: the radius on a word of ordinary size. The blur grows it on
        // taller boxes (FilterMarkups), and wide blurs run on a reduced copy, so no kernel grows unbounded.
        {QStringLiteral("blurRadius"), T::radius, 8, 4, 40},
    };
    return table;
}

const MarkupSetting& markupSetting(const QString& key) {
    for (const MarkupSetting& setting : markupSettings())
        if (setting.key == key) return setting;
    qFatal("no markup setting \"%s\"", qPrintable(key));
}

}  // namespace lumaveil
