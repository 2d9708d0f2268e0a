#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace lumaveil {

// The "Contact Us" mail: a mailto link to the support address whose body names the device, the
// system and the app's version, handed to the desktop's mail program. Without one, a dialog shows
// the address and the body to copy instead.
class FeedbackMail {
public:
    FeedbackMail() = delete;

    // The device model is the firmware's product name; tests point this at a file of their own.
    static inline QString dmiProductNamePath = QStringLiteral("/sys/class/dmi/id/product_name");
    static inline const QString unknownDeviceModel = QStringLiteral("Linux PC");
    // Tests fix the system version; empty means the running system's.
    static inline std::function<QString()> systemVersionSource;

    // One line of text, at most 128 characters; the fallback when the name is unreadable or blank.
    static QString deviceModel();
    // The distribution's own name and version, e.g. "Debian GNU/Linux 12 (bookworm)".
    static QString systemVersion();
    static QString body(const QString& deviceModel, const QString& systemVersion, const QString& appVersion,
                        const QString& build);
    // The body with this device, this system and this build.
    static QString currentBody();
    // Every reserved character of the address and body percent-encoded (spaces as %20), so no text
    // in them can add headers or recipients.
    static QUrl mailtoUrl(const QString& recipient, const QString& body);
};

// Opens a fresh feedback mail. onDismiss runs once: right after the mail program took the link, or
// when the fallback dialog closes.
void presentFeedbackMail(QWidget* parent, std::function<void()> onDismiss);

}  // namespace lumaveil
