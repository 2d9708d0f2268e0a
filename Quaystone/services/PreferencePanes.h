#pragma once

#include <QString>
#include <QUrl>

namespace quaystone {

// Links into the privacy panes of another desktop's system settings. Kept as constant texts: nothing on
// this desktop opens them.
struct PreferencePanes {
    static inline const QString securityPane =
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security");

    static const QUrl& accessibility();
    static const QUrl& screenCapture();
    static const QUrl& pasteboard();
    static const QUrl& microphone();
    static const QUrl& speechRecognition();
};

}  // namespace quaystone
