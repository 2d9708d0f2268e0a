#include "AppInfo.h"

#include "flow/Config.h"

#include <QUrl>

namespace lumaveil {
namespace {

std::optional<QUrl> pageUrl(const QString& path) {
    if (AppLinks::website.isEmpty()) return std::nullopt;
    const QUrl url(AppLinks::website + path, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https")) return std::nullopt;
    return url;
}

}  // namespace

void configureAppInfo() {
    auto& app = quaystone::Config::app();
    app.name = AppLinks::appName;
    app.id = AppLinks::storeId;
    app.termsUrl = pageUrl(AppLinks::termsPath);
    app.privacyPolicyUrl = pageUrl(AppLinks::privacyPath);
}

}  // namespace lumaveil
