/*
 * Turns the configured addresses into URLs and hands the app's identity to the shared library's
 * configuration. Every builder goes through urlFromAddress, so malformed or schemeless text never
 * yields a URL.
 */
#include "AppInfo.h"

#include "flow/Config.h"

namespace lumaveil {
namespace {

std::optional<QUrl> pageUrl(const QString& path) {
    // An unset site would leave only the path, for example "/lumaveil/terms", which has no scheme,
    // so it is refused at once.
    if (AppLinks::website.isEmpty()) return std::nullopt;
    const auto url = urlFromAddress(AppLinks::website + path);
    // Legal pages must use https; a site set to http gives no legal links.
    if (!url || url->scheme() != QLatin1String("https")) return std::nullopt;
    return url;
}

}  // namespace

std::optional<QUrl> urlFromAddress(const QString& text) {
    // StrictMode makes a malformed address invalid instead of letting it be repaired.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    return url;
}

bool isWebPage(const QUrl& url) {
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

std::optional<QUrl> webPageUrl(const QString& text) {
    const auto url = urlFromAddress(text);
    if (!url || !isWebPage(*url)) return std::nullopt;
    return url;
}

std::optional<QUrl> reviewSiteUrl() { return webPageUrl(AppLinks::reviewSite); }
std::optional<QUrl> termsOfUseUrl() { return pageUrl(AppLinks::termsPath); }
std::optional<QUrl> privacyPolicyUrl() { return pageUrl(AppLinks::privacyPath); }

void configureAppInfo() {
    auto& app = quaystone::Config::app();
    app.name = AppLinks::appName;
    app.id = AppLinks::storeId;
    app.termsUrl = termsOfUseUrl();
    app.privacyPolicyUrl = privacyPolicyUrl();
    // No store program on a desktop: the write-review pages are on the configured site.
    quaystone::Config::reviewSite() = reviewSiteUrl();
}

}  // namespace lumaveil
