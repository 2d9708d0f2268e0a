#pragma once

#include "Toaster.h"

#include <QWidget>

class QLabel;

namespace quaystone {

class LimitedTextLabel;

// A banner toast: an optional 20 px tinted icon, the title (at most 10 lines) and an optional
// secondary subtitle, padded 12 by 18, on the toast panel.
class ToastBannerView : public QWidget {
    Q_OBJECT
public:
    explicit ToastBannerView(Toaster::Banner banner, QWidget* parent = nullptr);

    const Toaster::Banner& banner() const { return banner_; }
    LimitedTextLabel* titleLabel() const { return title_; }
    LimitedTextLabel* subtitleLabel() const { return subtitle_; }
    QWidget* iconView() const { return icon_; }

    static constexpr int titleLineLimit = 10;
    static constexpr int iconSide = 20;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Toaster::Banner banner_;
    QWidget* icon_ = nullptr;
    LimitedTextLabel* title_ = nullptr;
    LimitedTextLabel* subtitle_ = nullptr;
};

}  // namespace quaystone
