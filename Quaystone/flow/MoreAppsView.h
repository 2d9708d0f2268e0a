#pragma once

#include "FernhollowApp.h"
#include "services/CachedAsyncImage.h"

#include <QWidget>

#include <functional>

namespace quaystone {

class NothingView;

// The maker's other apps, one row each with its icon, title and subtitle; a click anywhere on a
// row opens the app's page. It loads nothing but the icons. With no apps it says so.
class MoreAppsView : public QWidget {
    Q_OBJECT
public:
    class AppCell;

    static constexpr int rowSpacing = 8;

    // The compiled-in list, icons through the shared image cache.
    MoreAppsView(QWidget* parent = nullptr);
    MoreAppsView(QList<FernhollowApp> apps, CachedAsyncImage::Loader iconLoader, QWidget* parent = nullptr);

    // The environment's open action; by default the desktop opens the address.
    void setOpenUrl(std::function<void(const QUrl&)> openUrl);

    QList<AppCell*> cells() const { return cells_; }
    // Shown instead of the list when there are no apps; null otherwise.
    NothingView* nothingView() const { return nothing_; }

    void open(const FernhollowApp& app);

private:
    std::function<void(const QUrl&)> openUrl_;
    QList<AppCell*> cells_;
    NothingView* nothing_ = nullptr;
};

}  // namespace quaystone
