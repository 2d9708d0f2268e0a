/*
 * Opens share and link dialogs over the app's active window and hands addresses to the platform's
 * opener. Image sharing goes through openShareSheet, which both shareImage and SheetShareService
 * reach. shareApp builds its own small dialog with copy and open buttons. Addresses become URLs
 * through urlFromAddress, and the review page is also checked with isWebPage before it opens.
 */
#include "AppActionManager.h"

#include "AppInfo.h"
#include "flow/Config.h"
#include "tools/ToolCommands.h"
#include "platform/NotificationCenter.h"
#include "platform/ShareSheet.h"
#include "platform/UrlOpener.h"
#include "platform/WholeWindowTitle.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumaveil {

QString AppActionManager::appStoreId() { return AppLinks::storeId; }
QString AppActionManager::websiteUrl() { return AppLinks::website; }
QString AppActionManager::twitterUrl() { return AppLinks::socialPage; }

void AppActionManager::shareImage(const QImage& image, platform::NotificationCenter& center,
                                  std::function<void()> completion) {
    // Without an active window there is nothing to present over, so the completion still runs and
    // a caller waiting on it can go on.
    QWidget* presenter = QApplication::activeWindow();
    if (!presenter) {
        if (completion) completion();
        return;
    }
    platform::ShareSheet* sheet = openShareSheet(image, presenter);
    // The sheet is the connection's context, so the lambda goes when the sheet deletes itself on
    // close. `completion` is captured by value because shareImage returns long before the sheet
    // finishes.
    QObject::connect(sheet, &QDialog::finished, sheet, [completion](int) {
        if (completion) completion();
    });
    center.post(ToolNotification::photoShared);
}

platform::ShareSheet* AppActionManager::openShareSheet(const QImage& image, QWidget* presenter) {
    // Parented to the presenter, so the sheet cannot outlive it; WA_DeleteOnClose frees it sooner,
    // when it closes.
    auto* sheet = new platform::ShareSheet(image, shareTitle, presenter);
    platform::WholeWindowTitle::apply(*sheet, shareTitle);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows it window-modal and returns at once, so the returned pointer stays valid only
    // until the sheet closes.
    sheet->open();
    return sheet;
}

void AppActionManager::shareApp(const QUrl& item) {
    QWidget* presenter = QApplication::activeWindow();
    // An invalid URL would show a broken address, so no sheet is built for it.
    if (!presenter || !item.isValid()) return;
    // A desktop shares an address by copying or opening it.
    auto* sheet = new QDialog(presenter);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    platform::WholeWindowTitle::apply(*sheet, shareTitle);
    auto* layout = new QVBoxLayout(sheet);
    auto* address = new QLabel(item.toString(), sheet);
    // Plain text keeps an address with markup-like characters from being rendered as rich text; it
    // stays selectable so it can be copied by hand.
    address->setTextFormat(Qt::PlainText);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(address);
    auto* buttons = new QDialogButtonBox(sheet);
    QPushButton* copy = buttons->addButton(QStringLiteral("Copy Link"), QDialogButtonBox::ActionRole);
    QPushButton* open = buttons->addButton(QStringLiteral("Open"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    // Each action button does its work and then accepts, which closes the dialog and deletes it.
    QObject::connect(copy, &QPushButton::clicked, sheet, [sheet, item] {
        QGuiApplication::clipboard()->setText(item.toString());
        sheet->accept();
    });
    QObject::connect(open, &QPushButton::clicked, sheet, [sheet, item] {
        platform::UrlOpener::open(item);
        sheet->accept();
    });
    // The Close button has the reject role, so it ends up here.
    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    sheet->open();
}

void AppActionManager::openURLString(const QString& text) {
    // Text that forms no URL with a scheme is ignored without a message.
    if (const auto url = urlFromAddress(text)) platform::UrlOpener::open(*url);
}

void AppActionManager::openWebsite() { openURLString(websiteUrl()); }
void AppActionManager::openTwitter() { openURLString(twitterUrl()); }

void AppActionManager::rateApp() {
    const std::optional<QUrl> url = quaystone::Config::writeReviewUrl();
    // A missing review URL, or one that is neither http nor https, opens nothing.
    if (url && isWebPage(*url)) platform::UrlOpener::open(*url);
}

void SheetShareService::shareImage(const QImage& image, Completion completion) {
    // The inner completion carries no result, so the service reports true whether the user shared
    // or cancelled, and also when no window could present the sheet.
    AppActionManager::shareImage(image, center_, [completion] {
        if (completion) completion(true);
    });
}

}  // namespace lumaveil
