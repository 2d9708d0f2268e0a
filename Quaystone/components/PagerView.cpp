/*
 * Lays the pages out in a horizontal row, each the size of the pager. Each page sits at x = (i -
 * index) * width + translation, so the current page is at 0 and a drag shifts every page together.
 * The index is read from and written to a Binding. A change arriving through its notifier or
 * through setCurrentIndex re-lays the pages and emits currentIndexChanged, and shownIndex_
 * suppresses repeats. One event filter receives mouse events from the pager and from every
 * descendant widget: it tracks a press, turns it into a drag past the threshold, and on release
 * picks the page with pagerEndIndex and animates the translation back to zero.
 */
#include "PagerView.h"

#include "Animation.h"
#include "PagerEndRule.h"

#include <QChildEvent>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QVariantAnimation>

#include <cmath>

namespace quaystone {

PagerView::PagerView(int pageCount, Binding<int> currentIndex, const Content& content, QWidget* parent)
    : QWidget(parent),
      pageCount_(pageCount),
      currentIndex_(std::move(currentIndex)),
      snap_(new QVariantAnimation(this)) {
    // An empty Content leaves pages_ empty. pageCount_ comes from the caller, while layout
    // iterates over pages_.size().
    if (content) pages_ = content();
    for (QWidget* page : pages_) {
        page->setParent(this);
        // Filters go on each page and on all its widget descendants, so a drag that starts over
        // any child still reaches handleMouse.
        watch(page);
    }
    installEventFilter(this);
    snap_->setDuration(snapDurationMs);
    snap_->setEasingCurve(QEasingCurve::OutCubic);
    connect(snap_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setTranslation(v.toDouble()); });
    if (auto* notifier = qobject_cast<StateNotifier*>(currentIndex_.notifier()))
        connect(notifier, &StateNotifier::changed, this, &PagerView::indexWritten);
    shownIndex_ = currentIndex_.get();
    layoutPages();
}

void PagerView::setCurrentIndex(int index) {
    if (index == currentIndex_.get()) return;
    currentIndex_.set(index);
    indexWritten();
}

void PagerView::indexWritten() {
    const int index = currentIndex_.get();
    // An index that is already shown emits nothing. This stops a repeated emission when the
    // binding's notifier echoes this object's own write.
    if (index == shownIndex_) return;
    shownIndex_ = index;
    layoutPages();
    emit currentIndexChanged(index);
}

void PagerView::watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType()) watch(child);
}

void PagerView::setTranslation(double translation) {
    translation_ = translation;
    layoutPages();
}

void PagerView::layoutPages() {
    const int w = width();
    const int h = height();
    const int index = currentIndex_.get();
    for (int i = 0; i < pages_.size(); ++i) {
        const double x = static_cast<double>(i - index) * w + translation_;
        pages_[i]->setGeometry(static_cast<int>(std::lround(x)), 0, w, h);
    }
}

void PagerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPages();
}

bool PagerView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // Widgets added later under a watched page are watched as well.
        if (child->isWidgetType() && watched != this) watch(child);
        return false;
    }
    return handleMouse(event);
}

bool PagerView::handleMouse(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // delta is measured from the previous press and is unused for a press event itself.
    const QPointF delta = mouse->globalPosition() - pressGlobal_;
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton) return false;
        snap_->stop();
        pressed_ = true;
        dragging_ = false;
        pressGlobal_ = mouse->globalPosition();
        return false;
    }
    if (!pressed_) return false;
    if (type == QEvent::MouseMove) {
        if (!dragging_ && std::hypot(delta.x(), delta.y()) >= minimumDragDistance) dragging_ = true;
        if (dragging_) setTranslation(delta.x());
        // Once dragging, moves are consumed, so the child under the pointer stops receiving them.
        return dragging_;
    }
    pressed_ = false;
    // A press that never moved 10 px is a click, and its release passes through untouched.
    if (!dragging_) return false;
    dragging_ = false;
    endDrag(delta.x());
    return true;
}

void PagerView::endDrag(double translation) {
    const int before = currentIndex_.get();
    const std::optional<int> next = pagerEndIndex(before, translation, width(), pageCount_);
    // Without a page, or with animations off, the pages jump straight to rest at the chosen index.
    if (!next || !Animation::enabled()) {
        translation_ = 0;
        if (next) currentIndex_.set(*next);
        indexWritten();
        layoutPages();
        return;
    }
    // Seen from the new index the pages stand here; the snap starts from there.
    translation_ = translation + static_cast<double>(*next - before) * width();
    currentIndex_.set(*next);
    indexWritten();
    layoutPages();
    snap_->setStartValue(translation_);
    snap_->setEndValue(0.0);
    snap_->start();
}

}  // namespace quaystone
