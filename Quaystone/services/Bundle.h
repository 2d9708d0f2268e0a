#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace quaystone {

// A bundle's information dictionary and the library's readers of it. The library may not reach the
// app's generated configuration, so the app installs its dictionary at start-up:
//     quaystone::Bundle::setMainInfoDictionary(BundleInfo::builtInDictionary());
// Until then the main bundle has no dictionary and every reader gives nothing.
class Bundle {
public:
    explicit Bundle(std::optional<QVariantMap> infoDictionary) : infoDictionary_(std::move(infoDictionary)) {}

    static Bundle main();
    static void setMainInfoDictionary(std::optional<QVariantMap> dictionary);
    static std::optional<QVariantMap> mainInfoDictionary();

    const std::optional<QVariantMap>& infoDictionary() const { return infoDictionary_; }

    // "CFBundleDisplayName", else "CFBundleName"; a value that is not text counts as missing.
    std::optional<QString> appName() const;
    // "CFBundleShortVersionString".
    std::optional<QString> shortVersion() const;
    // "CFBundleVersion".
    std::optional<QString> buildVersion() const;

    // Test hook: the main dictionary is `dictionary` while this lives, then the previous one again.
    class MainReplacement {
    public:
        explicit MainReplacement(std::optional<QVariantMap> dictionary);
        ~MainReplacement();
        MainReplacement(const MainReplacement&) = delete;
        MainReplacement& operator=(const MainReplacement&) = delete;

    private:
        std::optional<QVariantMap> previous_;
    };

private:
    std::optional<QString> text(const QString& key) const;

    std::optional<QVariantMap> infoDictionary_;
};

}  // namespace quaystone
