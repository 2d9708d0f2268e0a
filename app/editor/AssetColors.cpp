/*
 * Loads the app's named colours from a JSON resource into a hash on the first call to named(),
 * then answers every later lookup from that shared hash. Each JSON key maps to an object with a
 * light and an optional dark colour string, combined into one dynamic colour.
 */
#include "AssetColors.h"

#include "platform/Console.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

// The resources live in a static library, so the linker needs a reference to keep them.
static void initColorResources() {
    Q_INIT_RESOURCE(colors);
}

namespace lumaveil {

namespace {

QHash<QString, quaystone::Color> loadColors() {
    // Registers the resource before the QFile below opens it.
    initColorResources();
    QHash<QString, quaystone::Color> colors;
    QFile file(QStringLiteral(":/colors/AssetColors.json"));
    // A resource that cannot be opened leaves the hash empty, so every name then resolves to the
    // clear colour with a console line.
    if (!file.open(QIODevice::ReadOnly)) return colors;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QString light = entry.value(QStringLiteral("light")).toString();
        // A missing dark value falls back to the light string, so the colour looks the same in
        // both appearances.
        const QString dark = entry.value(QStringLiteral("dark")).toString(light);
        colors.insert(it.key(), quaystone::Color::dynamic(light, dark));
    }
    return colors;
}

}  // namespace

const quaystone::Color& AssetColors::named(const QString& name) {
    // A function-local static: loadColors runs once, on the first call, and the language makes
    // that initialisation happen only once even with concurrent callers.
    static const QHash<QString, quaystone::Color> colors = loadColors();
    // Static so the reference handed back for an unknown name stays valid after the call.
    static const quaystone::Color clear;
    const auto it = colors.constFind(name);
    if (it != colors.constEnd()) return *it;
    platform::consoleLine(QStringLiteral("No asset colour named ") + name);
    return clear;
}

QColor AssetColors::barSecondaryForeground() {
    return quaystone::Color::secondaryLabel().toQColor(quaystone::ColorScheme::dark);
}

}  // namespace lumaveil
