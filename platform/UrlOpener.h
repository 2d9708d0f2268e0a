#pragma once

#include <QList>
#include <QUrl>

#include <functional>

namespace platform {

// Opens addresses in the desktop's browser (or mail client, store, ...). Tests install a recorder so
// no test ever starts a browser.
class UrlOpener {
public:
    // False when the address is invalid or nothing on the desktop takes it.
    static bool open(const QUrl& url);

    using Handler = std::function<bool(const QUrl&)>;
    // Test hook: every open goes to `handler` instead; an empty handler restores the desktop.
    static void setHandlerForTesting(Handler handler);
};

}  // namespace platform
