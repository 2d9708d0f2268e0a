#pragma once

#include "shell/AppConfig.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace lumaveil {

// The app's public addresses and store identity, read from the generated configuration so each has
// one source.
namespace AppLinks {
inline const QString appName = QStringLiteral("Lumaveil - Redact & Highlight");
inline const QString reviewSite = QString::fromUtf8(AppConfig::reviewUrl);
inline const QString storeId = QString::fromUtf8(AppConfig::storeId);
inline const QString website = QString::fromUtf8(AppConfig::websiteUrl);
inline const QString termsPath = QStringLiteral("/lumaveil/terms");
inline const QString privacyPath = QStringLiteral("/lumaveil/privacy");
inline const QString socialPage = QString::fromUtf8(AppConfig::socialPageUrl);
inline const QString supportEmail = QString::fromUtf8(AppConfig::supportEmail);
}  // namespace AppLinks

// The URL an address forms: nothing for empty text, text without a scheme or a malformed address.
std::optional<QUrl> urlFromAddress(const QString& text);

// An address a browser opens: http or https; nothing for any other.
std::optional<QUrl> webPageUrl(const QString& text);
bool isWebPage(const QUrl& url);

// The legal pages on the maker's site (https only); nothing while the site is not set.
std::optional<QUrl> termsOfUseUrl();
std::optional<QUrl> privacyPolicyUrl();
// The site of the app's write-review pages (the library builds the page's address for the app's id);
// nothing while it is not set.
std::optional<QUrl> reviewSiteUrl();

// Tells the shared library who the app is; the root view calls it each time it appears.
void configureAppInfo();

}  // namespace lumaveil
