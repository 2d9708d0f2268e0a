/*
 * Lays out either a centred empty-state message or a scrolling column of AppCells, one per app in
 * list order. A cell's click calls open, which turns the app's link into an address and hands it
 * to the installed open action, or to the platform URL opener when there is none.
 */
#include "MoreAppsView.h"

#include "MoreAppsCell.h"
#include "components/NothingView.h"
#include "platform/UrlOpener.h"
#include "services/ImageCache.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace quaystone {

MoreAppsView::MoreAppsView(QWidget* parent) : MoreAppsView(FernhollowApp::all(), {}, parent) {}

MoreAppsView::MoreAppsView(QList<FernhollowApp> apps, CachedAsyncImage::Loader iconLoader, QWidget* parent)
    : QWidget(parent) {
    setWindowTitle(tr("More Apps"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (apps.isEmpty()) {
        nothing_ = new NothingView(tr("No Other Apps Yet"),
                                   tr("The maker's other apps will be listed here once there are some."),
                                   QStringLiteral("tray"), this);
        column->addWidget(nothing_, 0, Qt::AlignCenter);
        // With no apps, cells_ stays empty and no scroll area is built.
        return;
    }
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 8, 0, 8);
    rows->setSpacing(rowSpacing);
    for (const FernhollowApp& app : apps) {
        auto* cell = new AppCell(
            app, iconLoader, [this, app] { open(app); }, list);
        cells_.append(cell);
        rows->addWidget(cell);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll);
}

void MoreAppsView::setOpenUrl(std::function<void(const QUrl&)> openUrl) {
    openUrl_ = std::move(openUrl);
}

void MoreAppsView::open(const FernhollowApp& app) {
    const std::optional<QUrl> url = app.linkUrl();
    // A link that does not form an absolute address is dropped silently.
    if (!url) return;
    if (openUrl_)
        openUrl_(*url);
    else
        platform::UrlOpener::open(*url);
}

}  // namespace quaystone
