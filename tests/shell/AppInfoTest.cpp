#include "flow/Config.h"
#include "shell/AppActionManager.h"
#include "shell/AppInfo.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(AppInfo, FillsTheLibraryRecordAndIsIdempotent) {
    auto& app = quaystone::Config::app();
    app.websiteUrl = QUrl("https://kept.invalid");
    lumaveil::configureAppInfo();
    const quaystone::Config::App once = app;
    lumaveil::configureAppInfo();
    EXPECT_EQ(app.name, "Lumaveil - Redact & Highlight");
    EXPECT_EQ(app.id, once.id);
    EXPECT_EQ(app.termsUrl, once.termsUrl);
    EXPECT_EQ(app.privacyPolicyUrl, once.privacyPolicyUrl);
    EXPECT_EQ(app.websiteUrl, QUrl("https://kept.invalid"));  // fields it does not own stay
    EXPECT_EQ(app.appIcon, "ProIcon");
    // The store identity is the build's: "id" and the store's number.
    EXPECT_EQ(app.id, lumaveil::AppActionManager::appStoreId());
    EXPECT_EQ(app.id, QString::fromUtf8(lumaveil::AppConfig::storeId));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^id[0-9]+$")).match(app.id).hasMatch()) << app.id.toStdString();
    // The write-review pages are on the configured review site, for this id.
    ASSERT_TRUE(quaystone::Config::reviewSite().has_value());
    EXPECT_EQ(*quaystone::Config::reviewSite(), QUrl(QString::fromUtf8(lumaveil::AppConfig::reviewUrl)));
    const QUrl site = *quaystone::Config::reviewSite();
    EXPECT_EQ(quaystone::Config::writeReviewUrl(),
              QUrl(site.scheme() + "://" + site.authority() + "/app/" + app.id + "?action=write-review"));
    // The legal pages live on the configured site, and the settings rows open these same values.
    ASSERT_TRUE(app.termsUrl.has_value());
    ASSERT_TRUE(app.privacyPolicyUrl.has_value());
    EXPECT_EQ(app.termsUrl->toString(), lumaveil::AppLinks::website + "/lumaveil/terms");
    EXPECT_EQ(app.privacyPolicyUrl->toString(), lumaveil::AppLinks::website + "/lumaveil/privacy");
    EXPECT_EQ(app.termsUrl, lumaveil::termsOfUseUrl());
    EXPECT_EQ(app.privacyPolicyUrl, lumaveil::privacyPolicyUrl());
}

TEST(AppInfo, ConfiguredAddressesFormUrls) {
    for (const QString& address : {lumaveil::AppLinks::website, lumaveil::AppLinks::socialPage})
        EXPECT_TRUE(lumaveil::urlFromAddress(address).has_value()) << address.toStdString();
    EXPECT_TRUE(lumaveil::AppLinks::supportEmail.contains('@'));
}

// Any text with a scheme forms an address; only http and https ones are pages a browser opens (the
// review page among them).
TEST(AppInfo, OnlyTextWithASchemeFormsAUrlAndOnlyWebOnesArePages) {
    const struct {
        const char* text;
        bool forms;
        bool page;
    } cases[] = {
        {"", false, false},
        {"not an address", false, false},
        {"lumaveil.example.org/page", false, false},
        {"https://exa mple.invalid", false, false},
        {"https://example.invalid/page", true, true},
        {"http://lumaveil.example.org", true, true},
        {"mailto:someone@example.invalid", true, false},
        {"market://details?id=1", true, false},
        {"javascript:alert(1)", true, false},
    };
    for (const auto& c : cases) {
        const auto url = lumaveil::urlFromAddress(c.text);
        EXPECT_EQ(url.has_value(), c.forms) << c.text;
        if (url) {
            EXPECT_EQ(url->toString(), c.text);
        }
        EXPECT_EQ(lumaveil::webPageUrl(QString::fromUtf8(c.text)).has_value(), c.page) << c.text;
    }
}

}  // namespace
