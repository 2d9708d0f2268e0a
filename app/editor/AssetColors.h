#pragma once

#include "components/Color.h"

#include <QString>

namespace lumaveil {

// The app's named colours. Their values live in one file of the app's resources (light and dark per
// name); each is read once and shared.
class AssetColors {
public:
    AssetColors() = delete;

    // Clear, with a console line, for a name the file does not define.
    static const quaystone::Color& named(const QString& name);

    // The bars, tiles, settings pages and cards; drawn on brightened by 0.05 for tiles and rows.
    static const quaystone::Color& secondary() { return named(QStringLiteral("SecondaryColor")); }
    static const quaystone::Color& primary() { return named(QStringLiteral("PrimaryColor")); }
    static const quaystone::Color& popupBackground() { return named(QStringLiteral("PopupBackgroundColor")); }

    // The dimmed foreground of controls on the bars. The bars are dark in either appearance, so it is
    // the secondary label colour of the dark appearance.
    static QColor barSecondaryForeground();
};

}  // namespace lumaveil
