#include "ToasterView.h"

#include "ToastBannerView.h"
#include "ToastProgressView.h"
#include "Toaster.h"
#include "services/Device.h"

#include <QLayout>
#include <QStyle>

#include <algorithm>

namespace quaystone {

ToasterView::ToasterView(Toaster& toaster, QWidget* parent) : QWidget(parent), toaster_(&toaster) {
    connect(&toaster, &Toaster::toastChanged, this, &ToasterView::rebuild);
    rebuild();
}

int ToasterView::bannerMaximumWidth() {
    return Device::isPad() ? padBannerWidth : phoneBannerWidth;
}

void ToasterView::rebuild() {
    delete view_;
    view_ = nullptr;
    if (!toaster_ || !toaster_->toast()) return;
    const Toaster::Toast& toast = *toaster_->toast();
    if (const auto* banner = std::get_if<Toaster::Banner>(&toast))
        view_ = new ToastBannerView(*banner, this);
    else
        view_ = new ToastProgressView(std::get<Toaster::Progress>(toast), this);
    place();
    view_->show();
}

void ToasterView::place() {
    if (!view_) return;
    const QRect area = rect();
    QSize size;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (auto* banner = qobject_cast<ToastBannerView*>(view_)) {
        const int width = std::min({bannerMaximumWidth(), area.width(), view_->sizeHint().width()});
        const int height = view_->layout()->totalHeightForWidth(width);
        size = QSize(std::max(0, width), std::max(height, view_->minimumSizeHint().height()));
        alignment = banner->banner().alignment;
    } else {
        size = view_->sizeHint();
    }
    view_->setGeometry(QStyle::alignedRect(layoutDirection(), alignment, size, area));
}

void ToasterView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

}  // namespace quaystone
