#pragma once

#include "MoreAppsView.h"

class QLabel;

namespace quaystone {

// A row: the 50-point icon (a gray square until it loads, and for good when it can't), the title
// over the subtitle, and blank space; the whole row takes clicks.
class MoreAppsView::AppCell : public QWidget {
public:
    static constexpr int iconSide = 50;

    AppCell(FernhollowApp app, CachedAsyncImage::Loader iconLoader, std::function<void()> onClick,
            QWidget* parent = nullptr);

    const FernhollowApp& app() const { return app_; }
    CachedAsyncImage* icon() const { return icon_; }
    bool showsIconImage() const { return icon_->uxImage().has_value(); }
    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FernhollowApp app_;
    std::function<void()> onClick_;
    CachedAsyncImage* icon_;
    QLabel* title_;
    QLabel* subtitle_;
};

}  // namespace quaystone
