/*
 * Loads the list of other apps once from a bundled JSON resource, keeping only entries whose five
 * fields are all strings, and turns their link and icon texts into addresses. Icon addresses must
 * use https, or loopback http when a process-wide test flag allows it.
 */
#include "FernhollowApp.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>

// Q_INIT_RESOURCE cannot be used inside a namespace, so the more_apps resource is registered from
// this free static function.
static void initMoreAppsResources() {
    Q_INIT_RESOURCE(more_apps);
}

namespace quaystone {
namespace {

// The flag is atomic so a test may switch it from any thread, and iconAddress reads it on every
// call.
std::atomic<bool> admitsLoopbackHttp{false};

std::optional<QUrl> absoluteUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    // Empty text is rejected outright, and relative references such as a bare path are not taken
    // as addresses.
    if (text.isEmpty() || !url.isValid() || url.isRelative()) return std::nullopt;
    return url;
}

}  // namespace

QList<FernhollowApp> FernhollowApp::all() {
    // The static is initialised once, so the resource is read only on the first call; if it fails
    // to open, the list stays empty for the rest of the process.
    static const QList<FernhollowApp> list = [] {
        initMoreAppsResources();
        QFile file(QStringLiteral(":/quaystone/more_apps.json"));
        return file.open(QIODevice::ReadOnly) ? fromJson(file.readAll()) : QList<FernhollowApp>{};
    }();
    return list;
}

QList<FernhollowApp> FernhollowApp::fromJson(const QByteArray& json) {
    QList<FernhollowApp> apps;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // A document that is not an array gives an empty array, and so no apps.
    for (const QJsonValue& value : document.array()) {
        const QJsonObject entry = value.toObject();
        const auto field = [&](const char* key) { return entry.value(QLatin1String(key)); };
        const char* keys[] = {"name", "title", "subtitle", "link", "iconUrl"};
        // An entry that lacks any of the five fields, or holds a non-string in one, is skipped
        // whole rather than filled in part.
        if (!std::all_of(std::begin(keys), std::end(keys),
                         [&](const char* key) { return field(key).isString(); }))
            continue;
        apps.append({field("name").toString(), field("title").toString(), field("subtitle").toString(),
                     field("link").toString(), field("iconUrl").toString()});
    }
    return apps;
}

std::optional<QUrl> FernhollowApp::linkUrl() const {
    return absoluteUrl(link);
}

std::optional<QUrl> FernhollowApp::iconAddress() const {
    const std::optional<QUrl> url = absoluteUrl(iconUrl);
    if (!url || url->host().isEmpty()) return std::nullopt;
    if (url->scheme() == QLatin1String("https")) return url;
    // Http is admitted only when the flag is on and the host is a literal loopback IP; a host name
    // does not parse as an address and is refused.
    if (admitsLoopbackHttp && url->scheme() == QLatin1String("http") &&
        QHostAddress(url->host()).isLoopback())
        return url;
    return std::nullopt;
}

void FernhollowApp::setAdmitsLoopbackHttpForTesting(bool admits) {
    admitsLoopbackHttp = admits;
}

}  // namespace quaystone
