/*
 * Answers lookups of the app's information from one dictionary: the built-in one from the
 * generated configuration, or whatever a Replacement has put in place. Replacement saves the
 * previous override and restores it when destroyed, so nested replacements unwind in order.
 */
#include "BundleInfo.h"

#include "shell/AppConfig.h"

namespace lumaveil {
namespace {

// Set while a test replaces the dictionary; the outer optional says whether one is replaced.
std::optional<std::optional<QVariantMap>>& replacement() {
    // Three states: empty (no override, so the built-in dictionary is read), holding nullopt (no
    // dictionary at all), or holding a map.
    static std::optional<std::optional<QVariantMap>> value;
    return value;
}

std::optional<QVariantMap> currentDictionary() {
    if (replacement()) return *replacement();
    // The built-in map is built once, on the first lookup made without an override, and then kept.
    static const QVariantMap builtIn = BundleInfo::builtInDictionary();
    return builtIn;
}

}  // namespace

QVariantMap BundleInfo::builtInDictionary() {
    return {
        {QStringLiteral("CFBundleShortVersionString"), QString::fromUtf8(AppConfig::version)},
        {QStringLiteral("CFBundleVersion"), QString::fromUtf8(AppConfig::buildNumber)},
        {QStringLiteral("CFBundleName"), QString::fromUtf8(AppConfig::bundleName)},
        {QStringLiteral("CFBundleDisplayName"), QString::fromUtf8(AppConfig::bundleDisplayName)},
        {QStringLiteral("CFBundleDevelopmentRegion"), QString::fromUtf8(AppConfig::developmentRegion)},
        {QStringLiteral("CFBundleIdentifier"), QString::fromUtf8(AppConfig::bundleIdentifier)},
        {QStringLiteral("NSHumanReadableCopyright"), QString::fromUtf8(AppConfig::copyright)},
    };
}

QString BundleInfo::bundleInfoString(const QString& key) {
    const std::optional<QVariantMap> dictionary = currentDictionary();
    // With no dictionary at all, every key reads as the missing sign.
    if (!dictionary) return missing;
    const QVariant value = dictionary->value(key);
    // Only real text counts; numbers or data under a key are as good as missing.
    if (value.metaType().id() != QMetaType::QString) return missing;
    return value.toString();
}

QString BundleInfo::appVersion() { return bundleInfoString(QStringLiteral("CFBundleShortVersionString")); }
QString BundleInfo::buildNumber() { return bundleInfoString(QStringLiteral("CFBundleVersion")); }
QString BundleInfo::appName() { return bundleInfoString(QStringLiteral("CFBundleName")); }
QString BundleInfo::bundleDisplayName() { return bundleInfoString(QStringLiteral("CFBundleDisplayName")); }
QString BundleInfo::developmentRegion() { return bundleInfoString(QStringLiteral("CFBundleDevelopmentRegion")); }
QString BundleInfo::bundleID() { return bundleInfoString(QStringLiteral("CFBundleIdentifier")); }

QString BundleInfo::copyrightText() {
    // replace() edits the temporary copy that bundleInfoString returns; the missing sign contains
    // no such sequence and passes through unchanged.
    return bundleInfoString(QStringLiteral("NSHumanReadableCopyright"))
        .replace(QStringLiteral("\\\\n"), QStringLiteral("\n"));
}

// previous_ copies the current state, including "no override", before the new dictionary is set.
BundleInfo::Replacement::Replacement(std::optional<QVariantMap> dictionary) : previous_(replacement()) {
    replacement().emplace(std::move(dictionary));
}

BundleInfo::Replacement::~Replacement() {
    // Restores the saved state, which empties the override again when there was none before.
    replacement() = std::move(previous_);
}

}  // namespace lumaveil
