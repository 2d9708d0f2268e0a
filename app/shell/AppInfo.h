#pragma once

#include <QString>

namespace lumaveil {

// The app's public addresses and store identity. The maker's site is not set in this build, so the
// links built from it stay absent (and the buttons using them do nothing) until it is.
namespace AppLinks {
inline const QString appName = QStringLiteral("Lumaveil - Redact & Highlight");
inline const QString storeId = QStringLiteral("id0000000000");
inline const QString website = QString();  // e.g. "https://example.org"
inline const QString termsPath = QStringLiteral("/lumaveil/terms");
inline const QString privacyPath = QStringLiteral("/lumaveil/privacy");
inline const QString socialPage = QString();  // the maker's page on a social network
}  // namespace AppLinks

// Tells the shared library who the app is; the root view calls it each time it appears.
void configureAppInfo();

}  // namespace lumaveil
