#pragma once

#include "platform/NotificationCenter.h"
#include "tools/ShareService.h"

#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;
namespace platform {
class ShareSheet;
}

namespace lumaveil {

// App-level actions that leave the app: the share sheet for an edited image, sharing the app,
// opening a web page, and the app's review page.
class AppActionManager {
public:
    // The share sheets' title. It names the app, so the title bar shows it alone, without the app's name
    // added again.
    static inline const QString shareTitle = QStringLiteral("Lumaveil - Redact & Highlight");

    // The sheet over the active window, "PhotoShared" posted on `center` right after it opens (a cancel
    // still counts). No active window: the completion runs at once and nothing is posted.
    static void shareImage(const QImage& image, platform::NotificationCenter& center,
                           std::function<void()> completion = {});
    // The share sheet for `image` over `presenter`, open, titled and gone once closed.
    static platform::ShareSheet* openShareSheet(const QImage& image, QWidget* presenter);
    // The app's address to copy or open; nothing without an active window.
    static void shareApp(const QUrl& item);
    static void openURLString(const QString& text);
    static void openWebsite();
    static void openTwitter();
    // The write-review page the library builds for the configured id (Config::writeReviewUrl), in the
    // browser; nothing when it is no web page.
    static void rateApp();

    // The app's store identifier, "id" followed by digits, a build setting.
    static QString appStoreId();
    static QString websiteUrl();
    static QString twitterUrl();
};

// The share service the tools use, backed by the sheet above.
class SheetShareService final : public ShareService {
public:
    explicit SheetShareService(platform::NotificationCenter& center) : center_(center) {}
    void shareImage(const QImage& image, Completion completion) override;

private:
    platform::NotificationCenter& center_;
};

}  // namespace lumaveil
