/*
 * Builds each privacy-pane link once, from the security pane text plus a "?Privacy_" anchor. Each
 * accessor returns a reference to that one stored URL.
 */
#include "services/PreferencePanes.h"

namespace quaystone {

namespace {

// For example, the anchor "Microphone" gives securityPane + "?Privacy_Microphone".
QUrl privacyPane(const char* anchor) {
    return QUrl(PreferencePanes::securityPane + QStringLiteral("?Privacy_") + QLatin1String(anchor));
}

}  // namespace

const QUrl& PreferencePanes::accessibility() {
    // A function-local static is built on the first call, and C++ makes that thread-safe, so the
    // returned reference stays valid for the whole process.
    static const QUrl url = privacyPane("Accessibility");
    return url;
}

const QUrl& PreferencePanes::screenCapture() {
    static const QUrl url = privacyPane("ScreenCapture");
    return url;
}

const QUrl& PreferencePanes::pasteboard() {
    static const QUrl url = privacyPane("Pasteboard");
    return url;
}

const QUrl& PreferencePanes::microphone() {
    static const QUrl url = privacyPane("Microphone");
    return url;
}

const QUrl& PreferencePanes::speechRecognition() {
    static const QUrl url = privacyPane("SpeechRecognition");
    return url;
}

}  // namespace quaystone
