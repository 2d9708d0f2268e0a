#include "shell/AppConfig.h"
#include "shell/BundleInfo.h"

#include <gtest/gtest.h>

namespace {

using lumaveil::BundleInfo;

// U+26A0 followed by the emoji variation selector U+FE0F: the text BundleInfo::missing must equal.
const QString warning = QString(QChar(0x26A0)) + QChar(0xFE0F);

// Pairs a key with its static reader, so one table drives every test below.
struct Accessor {
    const char* key;
    QString (*read)();
};

const Accessor accessors[] = {
    {"CFBundleShortVersionString", &BundleInfo::appVersion},
    {"CFBundleVersion", &BundleInfo::buildNumber},
    {"CFBundleName", &BundleInfo::appName},
    {"CFBundleDisplayName", &BundleInfo::bundleDisplayName},
    {"CFBundleDevelopmentRegion", &BundleInfo::developmentRegion},
    {"CFBundleIdentifier", &BundleInfo::bundleID},
    {"NSHumanReadableCopyright", &BundleInfo::copyrightText},
};

TEST(BundleInfo, EachPropertyReadsItsOwnKey) {
    QVariantMap dictionary;
    // Every value names its own key, so a reader that looked up the wrong key would fail.
    for (const Accessor& a : accessors) dictionary.insert(a.key, QStringLiteral("value of ") + a.key);
    BundleInfo::Replacement replaced(dictionary);
    for (const Accessor& a : accessors) {
        EXPECT_EQ(a.read(), QStringLiteral("value of ") + a.key) << a.key;
        EXPECT_EQ(BundleInfo::bundleInfoString(a.key), QStringLiteral("value of ") + a.key) << a.key;
    }
}

TEST(BundleInfo, MissingOrNonTextEntriesReadAsTheWarningSign) {
    EXPECT_EQ(BundleInfo::missing, warning);
    {
        // One entry per kind of non-text value, plus an empty QString; CFBundleShortVersionString
        // is left out so it is absent.
        BundleInfo::Replacement replaced(QVariantMap{{"CFBundleVersion", 45},
                                                     {"CFBundleName", QByteArray("Lumaveil")},
                                                     {"CFBundleIdentifier", QStringList{"a.b"}},
                                                     {"CFBundleDisplayName", QString()}});
        EXPECT_EQ(BundleInfo::appVersion(), warning);  // absent
        EXPECT_EQ(BundleInfo::buildNumber(), warning);  // a number
        EXPECT_EQ(BundleInfo::appName(), warning);      // data
        EXPECT_EQ(BundleInfo::bundleID(), warning);     // a list
        EXPECT_EQ(BundleInfo::bundleDisplayName(), "") << "empty text is still text";
    }
    // With no dictionary at all, every accessor reads as the warning sign.
    BundleInfo::Replacement none(std::nullopt);
    for (const Accessor& a : accessors) EXPECT_EQ(a.read(), warning) << a.key;
}

TEST(BundleInfo, CopyrightTurnsBackslashBackslashNIntoLineBreaks) {
    // In these literals "\\\\n" stores two backslashes and n, which become a line break. "\\n"
    // stores one backslash and n, which stays as it is. A real "\n" is also kept.
    const struct {
        QString stored;
        QString shown;
    } cases[] = {
        {"\u00a9 2025 Makers\\\\nAll rights reserved", "\u00a9 2025 Makers\nAll rights reserved"},
        {"a\\\\nb\\\\nc", "a\nb\nc"},
        {"a\\nb", "a\\nb"},  // one backslash is not the sequence
        {"a\nb", "a\nb"},
    };
    for (const auto& c : cases) {
        BundleInfo::Replacement replaced(QVariantMap{{"NSHumanReadableCopyright", c.stored}});
        EXPECT_EQ(BundleInfo::copyrightText(), c.shown) << c.stored.toStdString();
    }
}

TEST(BundleInfo, BuiltInDictionaryComesFromTheConfigurationAndReturnsAfterAReplacement) {
    {
        // An empty map makes every key missing; once the scope closes, the built-in dictionary is
        // active again.
        BundleInfo::Replacement replaced(QVariantMap{});
        EXPECT_EQ(BundleInfo::appVersion(), warning);
    }
    EXPECT_EQ(BundleInfo::appVersion(), QString::fromUtf8(lumaveil::AppConfig::version));
    EXPECT_EQ(BundleInfo::buildNumber(), QString::fromUtf8(lumaveil::AppConfig::buildNumber));
    for (const Accessor& a : accessors) {
        EXPECT_NE(a.read(), warning) << a.key;
        // Every built-in entry is a non-empty text.
        EXPECT_FALSE(a.read().isEmpty()) << a.key;
    }
}

}  // namespace
