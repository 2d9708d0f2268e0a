/*
 * Mirrors a Toaster's current toast as one child view. Each toastChanged rebuilds it: the old view
 * goes out through leave, and a new banner or progress view is created, placed by restingGeometry
 * and brought in by enter. A leaving view is tagged by object name so leavingCount can find it,
 * and it deletes itself when its transition ends. Resizes re-place the view on show, retargeting a
 * running entry move.
 */
#include "ToasterView.h"

#include "Animation.h"
#include "ToastBannerView.h"
#include "ToastProgressView.h"
#include "services/Device.h"

#include <QGraphicsEffect>
#include <QLayout>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace quaystone {

namespace {
constexpr char leavingToast[] = "leavingToast";
}

ToasterView::ToasterView(Toaster& toaster, QWidget* parent) : QWidget(parent), toaster_(&toaster) {
    connect(&toaster, &Toaster::toastChanged, this, &ToasterView::rebuild);
    rebuild();
}

int ToasterView::bannerMaximumWidth() {
    return Device::isPad() ? padBannerWidth : phoneBannerWidth;
}

int ToasterView::leavingCount() const {
    return int(findChildren<QWidget*>(QString::fromLatin1(leavingToast), Qt::FindDirectChildrenOnly).size());
}

void ToasterView::rebuild() {
    const std::optional<Toaster::Toast> toast = toaster_ ? toaster_->toast() : std::nullopt;
    // An equal toast whose view presence already matches is skipped, so a repeated showToast
    // restarts no animation.
    if (toast == shown_ && (view_ != nullptr) == toast.has_value()) return;  // the same toast again shows nothing new
    shown_ = toast;
    // The old view leaves before the new one is made, so view_ and the transition pointers only
    // ever describe the new toast.
    leave();
    if (!toast) return;
    if (const auto* banner = std::get_if<Toaster::Banner>(&*toast))
        view_ = new ToastBannerView(*banner, this);
    else
        view_ = new ToastProgressView(std::get<Toaster::Progress>(*toast), this);
    view_->setGeometry(restingGeometry());
    view_->show();
    enter();
}

// Both kinds fade in; a banner also comes down from above the top edge.
void ToasterView::enter() {
    fade_ = new QPropertyAnimation(view_->graphicsEffect(), "opacity", view_);
    fade_->setDuration(Animation::defaultDurationMs);
    Animation::start(*fade_, 0.0, 1.0);
    move_ = nullptr;
    if (!qobject_cast<ToastBannerView*>(view_)) return;
    move_ = new QPropertyAnimation(view_, "pos", view_);
    move_->setDuration(Animation::defaultDurationMs);
    const QPoint resting = view_->pos();
    // The banner starts one view-height above the top edge and slides down into its resting
    // position.
    Animation::start(*move_, QPoint(resting.x(), -view_->height()), resting);
}

// The toast on show stops being it at once; it plays its way out and then goes.
void ToasterView::leave() {
    QWidget* view = std::exchange(view_, nullptr);
    fade_ = move_ = nullptr;
    if (!view) return;
    // With animations off the view is deleted at once, and leavingCount stays zero.
    if (!Animation::enabled()) return delete view;
    view->setObjectName(QString::fromLatin1(leavingToast));
    // The group is a child of the view and dies with it. Without start values, each animation runs
    // from the current opacity and position.
    auto* out = new QParallelAnimationGroup(view);
    auto* fade = new QPropertyAnimation(view->graphicsEffect(), "opacity", out);
    fade->setDuration(Animation::defaultDurationMs);
    fade->setEndValue(0.0);
    if (qobject_cast<ToastBannerView*>(view)) {
        auto* move = new QPropertyAnimation(view, "pos", out);
        move->setDuration(Animation::defaultDurationMs);
        move->setEndValue(QPoint(view->x(), -view->height()));
    }
    connect(out, &QAbstractAnimation::finished, view, &QObject::deleteLater);
    out->start();
}

QRect ToasterView::restingGeometry() const {
    const QRect area = rect();
    QSize size;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (auto* banner = qobject_cast<ToastBannerView*>(view_)) {
        // Example: on a pad with a 1000-pixel-wide area and a 500-pixel size hint, the width is
        // 400; on a 300-pixel-wide phone with the same hint, it is 300. The height follows the
        // layout for that width and never goes below the minimum size hint.
        const int width = std::min({bannerMaximumWidth(), area.width(), view_->sizeHint().width()});
        const int height = view_->layout()->totalHeightForWidth(width);
        size = QSize(std::max(0, width), std::max(height, view_->minimumSizeHint().height()));
        alignment = banner->banner().alignment;
    } else {
        size = view_->sizeHint();
    }
    // alignedRect places the size inside the area and mirrors left and right alignment in
    // right-to-left layouts.
    return QStyle::alignedRect(layoutDirection(), alignment, size, area);
}

void ToasterView::place() {
    if (!view_) return;
    const QRect resting = restingGeometry();
    // The size changes at once; only the position may animate.
    view_->resize(resting.size());
    // A banner on its way in heads for its new place.
    if (move_ && move_->state() == QAbstractAnimation::Running) move_->setEndValue(resting.topLeft());
    else view_->move(resting.topLeft());
}

void ToasterView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

}  // namespace quaystone
