/*
 * Sends each valid, non-empty address to the installed test handler when one is set, otherwise to
 * the desktop, and returns the result.
 */
#include "UrlOpener.h"

#include <QDesktopServices>

namespace platform {
namespace {
UrlOpener::Handler& handler() {
    static UrlOpener::Handler h;
    return h;
}
}  // namespace

bool UrlOpener::open(const QUrl& url) {
    if (!url.isValid() || url.isEmpty()) return false;
    if (handler()) return handler()(url);
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setHandlerForTesting(Handler h) { handler() = std::move(h); }

}  // namespace platform
