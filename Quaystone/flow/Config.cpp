/*
 * Holds each configuration record as a function-local static, made on first call and returned by
 * reference so the host app can write into it. writeReviewUrl reads the review site and the app id
 * at each call, builds the address as text and then parses it strictly.
 */
#include "Config.h"

#include <QHashFunctions>
#include <QRegularExpression>

namespace quaystone {

Config::App& Config::app() {
    static App value;
    return value;
}

Config::Onboard& Config::onboard() {
    static Onboard value;
    return value;
}

Config::Review& Config::review() {
    static Review value;
    return value;
}

Config::SparkleConfig& Config::sparkle() {
    static SparkleConfig value;
    return value;
}

Hub& Config::hub() {
    static Hub value;
    return value;
}

QList<Config::Testimonial>& Config::testimonials() {
    static QList<Testimonial> value;
    return value;
}

std::optional<QUrl>& Config::reviewSite() {
    static std::optional<QUrl> value;
    return value;
}

std::optional<QUrl> Config::writeReviewUrl() {
    const std::optional<QUrl>& site = reviewSite();
    // The site must be valid and have both a scheme and a host; otherwise there is no address.
    if (!site || !site->isValid() || site->scheme().isEmpty() || site->host().isEmpty()) return std::nullopt;
    const QString id = app().id;
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]*$"));
    // The anchored pattern accepts only ASCII letters and digits, and an empty id also matches it.
    if (!plain.match(id).hasMatch()) return std::nullopt;
    QString text;
    text.reserve(55);
    text += site->scheme();
    text += QStringLiteral("://");
    QUrl store = *site;
    store.setUserInfo(QString());  // the host and port alone, never a name or password
    // The fully encoded authority keeps the host and any port, so a site on port 8443 keeps
    // ":8443", while the site's own path and query are dropped.
    text += store.authority(QUrl::FullyEncoded);
    text += QStringLiteral("/app/");
    text += id;
    text += QStringLiteral("?action=write-review");
    // Strict parsing rejects the built text if any part of it is malformed, and then there is no
    // address.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

size_t qHash(const Config::Onboard::Page& page, size_t seed) {
    // Hashes the same three fields that operator== compares, so equal pages hash alike.
    return qHashMulti(seed, page.imageName, page.title, page.subtitle);
}

}  // namespace quaystone
