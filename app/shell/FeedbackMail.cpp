/*
 * Builds the support mail's body from the firmware product name, the system name and the app's
 * version, and encodes it into a mailto link. presentFeedbackMail tries the desktop's mail program
 * first and falls back to a dialog. Either way, the caller's dismiss callback runs exactly once.
 */
#include "FeedbackMail.h"

#include "AppInfo.h"
#include "BundleInfo.h"
#include "FeedbackMailFallback.h"
#include "platform/UrlOpener.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <memory>

namespace lumaveil {
namespace {

constexpr qint64 maxModelBytes = 256;
constexpr int maxModelLength = 128;

}  // namespace

QString FeedbackMail::deviceModel() {
    QFile file(dmiProductNamePath);
    if (!file.open(QIODevice::ReadOnly)) return unknownDeviceModel;
    // Firmware text is outside input: keep it to one short line without control characters.
    static const QRegularExpression controls(QStringLiteral("[\\x00-\\x1f\\x7f]"));
    // Reads at most 256 bytes and turns each control character into a space. "simplified" then
    // collapses runs of whitespace, and the result is cut to 128 characters.
    QString model = QString::fromUtf8(file.read(maxModelBytes)).replace(controls, QStringLiteral(" "));
    model = model.simplified().left(maxModelLength);
    return model.isEmpty() ? unknownDeviceModel : model;
}

QString FeedbackMail::systemVersion() {
    // A test hook that is set wins over the running system's name.
    if (systemVersionSource) return systemVersionSource();
    // The pretty name says which distribution and release; the kernel version alone would not.
    return QSysInfo::prettyProductName();
}

QString FeedbackMail::body(const QString& deviceModel, const QString& systemVersion, const QString& appVersion,
                           const QString& build) {
    // For example: "Sent from: X - OS Version: Y - App version 1.2 (34)".
    return QStringLiteral("Sent from: ") + deviceModel + QStringLiteral(" - OS Version: ") + systemVersion +
           QStringLiteral(" - App version ") + appVersion + QStringLiteral(" (") + build + QStringLiteral(")");
}

QString FeedbackMail::currentBody() {
    return body(deviceModel(), systemVersion(), BundleInfo::appVersion(), BundleInfo::buildNumber());
}

QUrl FeedbackMail::mailtoUrl(const QString& recipient, const QString& body) {
    // The address keeps '@' as written, and every reserved character of the body is escaped, so
    // '&' or '?' in it cannot start another query field.
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(recipient, "@") +
                               "?body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

void presentFeedbackMail(QWidget* parent, std::function<void()> onDismiss) {
    // Whatever ends the dialog (a button, Escape, its parent going away), the caller hears it once.
    auto once = std::make_shared<std::function<void()>>(std::move(onDismiss));
    auto dismiss = [once] {
        // The exchange empties the shared slot before the call, so a second trigger finds nothing
        // to run.
        if (auto run = std::exchange(*once, {})) run();
    };
    const QString body = FeedbackMail::currentBody();
    // When the mail program takes the link, the presentation ends at once and no dialog is built.
    if (platform::UrlOpener::open(FeedbackMail::mailtoUrl(AppLinks::supportEmail, body))) {
        dismiss();
        return;
    }
    auto* dialog = new FeedbackMailFallback(AppLinks::supportEmail, body, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, dismiss);
    // finished and destroyed can both fire for one dialog; the once-wrapper lets only the first
    // one through.
    QObject::connect(dialog, &QObject::destroyed, dismiss);
    dialog->open();
}

}  // namespace lumaveil
