/*
 * Holds the process's main information dictionary behind a mutex and reads string entries from a
 * dictionary. main() takes a copy of the installed dictionary, so a Bundle made earlier is not
 * changed by a later install. MainReplacement saves the current dictionary and installs another
 * for its lifetime. On destruction it reinstalls the saved one, so nested replacements unwind in
 * reverse order.
 */
#include "services/Bundle.h"

#include <mutex>

namespace quaystone {

namespace {

struct MainDictionary {
    std::mutex mutex;
    std::optional<QVariantMap> dictionary;
};

MainDictionary& mainDictionary() {
    static MainDictionary instance;
    return instance;
}

}  // namespace

Bundle Bundle::main() {
    return Bundle(mainInfoDictionary());
}

void Bundle::setMainInfoDictionary(std::optional<QVariantMap> dictionary) {
    MainDictionary& main = mainDictionary();
    const std::lock_guard lock(main.mutex);
    main.dictionary = std::move(dictionary);
}

std::optional<QVariantMap> Bundle::mainInfoDictionary() {
    MainDictionary& main = mainDictionary();
    const std::lock_guard lock(main.mutex);
    // A copy is returned under the lock, so callers never share the stored map.
    return main.dictionary;
}

std::optional<QString> Bundle::appName() const {
    // An empty or non-text display name falls through to CFBundleName.
    if (std::optional<QString> name = text(QStringLiteral("CFBundleDisplayName"))) return name;
    return text(QStringLiteral("CFBundleName"));
}

std::optional<QString> Bundle::shortVersion() const {
    return text(QStringLiteral("CFBundleShortVersionString"));
}

std::optional<QString> Bundle::buildVersion() const {
    return text(QStringLiteral("CFBundleVersion"));
}

std::optional<QString> Bundle::text(const QString& key) const {
    if (!infoDictionary_) return std::nullopt;
    const QVariant value = infoDictionary_->value(key);
    // Only a QString value counts, so a number stored under a key reads as missing rather than
    // being converted.
    if (value.metaType().id() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

Bundle::MainReplacement::MainReplacement(std::optional<QVariantMap> dictionary)
    : previous_(mainInfoDictionary()) {
    setMainInfoDictionary(std::move(dictionary));
}

Bundle::MainReplacement::~MainReplacement() {
    setMainInfoDictionary(std::move(previous_));
}

}  // namespace quaystone
