#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace lumaveil {

// The app's information dictionary (version, build, names, identity, copyright), built from the
// generated configuration. Every lookup yields text; a missing entry, or one that is not text, reads
// as the warning sign so a gap shows instead of an empty string.
class BundleInfo {
public:
    BundleInfo() = delete;

    static inline const QString missing = QStringLiteral("\u26A0\uFE0F");

    static QVariantMap builtInDictionary();

    static QString bundleInfoString(const QString& key);
    static QString appVersion();
    static QString buildNumber();
    static QString appName();
    static QString bundleDisplayName();
    static QString developmentRegion();
    static QString bundleID();
    // The stored text's three characters backslash, backslash, "n" become line breaks.
    static QString copyrightText();

    // Test hook: lookups read `dictionary` (nullopt: no dictionary at all) while it lives.
    class Replacement {
    public:
        explicit Replacement(std::optional<QVariantMap> dictionary);
        ~Replacement();
        Replacement(const Replacement&) = delete;
        Replacement& operator=(const Replacement&) = delete;

    private:
        std::optional<std::optional<QVariantMap>> previous_;
    };
};

}  // namespace lumaveil
