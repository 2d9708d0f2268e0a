/*
 * The pin is parented to the pinned view, so Qt deletes it with that view. It filters the other
 * view's events and calls apply again when one of them arrives.
 */
#include "EdgePin.h"

#include <QEvent>

namespace quaystone {

EdgePin::EdgePin(QWidget* view, QWidget* other, QMarginsF insets)
    : QObject(view), view_(view), other_(other), insets_(insets) {
    other->installEventFilter(this);
    apply();
}

void EdgePin::apply() {
    if (!view_ || !other_) return;
    // The other view's rectangle in the coordinates the view is placed in.
    const QPoint origin = other_->mapToGlobal(QPoint(0, 0));
    // Going through global coordinates handles views with different parents; a top-level view
    // takes the global point as it is.
    const QPoint topLeft = view_->parentWidget() ? view_->parentWidget()->mapFromGlobal(origin) : origin;
    // Subtracting margins shrinks the rectangle: the other view at (10, 20) sized 100×50 with
    // insets of 5 gives (15, 25) sized 90×40.
    const QRectF target = QRectF(topLeft, QSizeF(other_->size())) - insets_;
    view_->setGeometry(target.toRect());
}

bool EdgePin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == other_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::ParentChange:
                apply();
                break;
            default:
                break;
        }
    }
    // The event is never consumed, so the other view still handles it.
    return QObject::eventFilter(watched, event);
}

EdgePin* pinEdges(QWidget* view, QWidget* other, qreal inset) {
    return pinEdges(view, other, QMarginsF(inset, inset, inset, inset));
}

EdgePin* pinEdges(QWidget* view, QWidget* other, QMarginsF insets) {
    if (!view || !other) return nullptr;
    return new EdgePin(view, other, insets);
}

}  // namespace quaystone
