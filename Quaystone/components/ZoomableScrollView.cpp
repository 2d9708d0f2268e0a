#include "ZoomableScrollView.h"

#include <QGestureEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QPinchGesture>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quaystone {

ZoomableScrollView::ZoomableScrollView(Binding<bool> isZoomed, const Content& content, QWidget* parent)
    : QGraphicsView(parent), isZoomed_(std::move(isZoomed)), proxy_(new QGraphicsProxyWidget) {
    setScene(new QGraphicsScene(this));
    scene()->addItem(proxy_);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    // Bars would take room from the viewport, and the content is sized from it; a plain wheel still
    // scrolls the hidden bars, as a touch scroll view shows none at rest.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->grabGesture(Qt::PinchGesture);
    QWidget* widget = content ? content() : nullptr;
    if (widget) {
        widget->setAttribute(Qt::WA_TranslucentBackground);
        proxy_->setWidget(widget);
    }
    fitProxy();
}

QWidget* ZoomableScrollView::content() const {
    return proxy_->widget();
}

void ZoomableScrollView::setContent(QWidget* content) {
    QWidget* old = proxy_->widget();
    if (content == old) return;
    // The proxy doesn't delete a widget it lets go of.
    proxy_->setWidget(content);
    if (old) old->deleteLater();
    fitProxy();
}

void ZoomableScrollView::fitProxy() {
    // At scale 1 the content is exactly the viewport, as a view resized with its scroll view.
    const QSizeF unscaled = viewport()->size();
    proxy_->setGeometry(QRectF(QPointF(0, 0), unscaled));
    scene()->setSceneRect(QRectF(QPointF(0, 0), unscaled));
}

void ZoomableScrollView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    fitProxy();
}

void ZoomableScrollView::applyScale(double scale, QPoint anchor) {
    const QPointF sceneAnchor = mapToScene(anchor);
    setTransform(QTransform::fromScale(scale, scale));
    // Keep the scene point under the anchor where it was.
    const QPointF moved = mapFromScene(sceneAnchor);
    const QPointF shift = moved - QPointF(anchor);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                    static_cast<int>(std::lround(shift.x())));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + static_cast<int>(std::lround(shift.y())));
}

void ZoomableScrollView::endZoom(QPoint anchor) {
    const double settled = zoom_.end();
    applyScale(settled, anchor);
    isZoomed_.set(zoom_.isZoomed());
}

void ZoomableScrollView::zoomBy(double factor, QPoint anchor) {
    zoom_.begin();
    zoom_.update(factor);
    applyScale(zoom_.scale(), anchor);
    endZoom(anchor);
}

void ZoomableScrollView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0) zoomBy(std::pow(notchFactor, notches), event->position().toPoint());
    event->accept();
}

bool ZoomableScrollView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Gesture && pinch(static_cast<QGestureEvent*>(event))) return true;
    return QGraphicsView::viewportEvent(event);
}

bool ZoomableScrollView::pinch(QGestureEvent* event) {
    auto* gesture = static_cast<QPinchGesture*>(event->gesture(Qt::PinchGesture));
    if (!gesture) return false;
    const QPoint anchor = viewport()->mapFromGlobal(gesture->centerPoint().toPoint());
    switch (gesture->state()) {
        case Qt::GestureStarted:
            zoom_.begin();
            break;
        case Qt::GestureUpdated:
            zoom_.update(gesture->totalScaleFactor());
            // Past the limits the content gives only a little: it bounces back at the end.
            applyScale(
                std::clamp(zoom_.scale(), ZoomState::minimumScale * 0.8, ZoomState::maximumScale * 1.2),
                anchor);
            break;
        case Qt::GestureFinished:
        case Qt::GestureCanceled:
            endZoom(anchor);
            break;
        default:
            break;
    }
    event->accept(gesture);
    return true;
}

}  // namespace quaystone
