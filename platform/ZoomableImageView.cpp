/*
 * Shows one image inside a scroll area at a zoom between the minimum and maximum scale. The view
 * sizes a private canvas to the unzoomed image-view size times the zoom and scrolls it; the canvas
 * paints the owner's image aspect-fit through a scaled-image cache. The canvas reads the owner's
 * image, zoom and active-place test directly, as its friend, and divides pointer positions by the
 * zoom before reporting them, so every tap comes out in unzoomed coordinates. Double taps are
 * wired to toggleZoom.
 */
#include "ZoomableImageView.h"

#include "ScaledImageCache.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace platform {

// The zoomed image view: paints the image aspect-fit and turns clicks into taps.
class ZoomedImageCanvas : public QWidget {
public:
    // Made without a parent; setWidget in the view's constructor takes it into the scroll area.
    explicit ZoomedImageCanvas(ZoomableImageView* owner) : QWidget(nullptr), owner_(owner), cache_(this) {
        // Not opaque, so the background is drawn first and the margins left by aspect-fit are
        // filled.
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        // Tracking sends moves with no button held, which the pointing-hand cursor needs.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QImage& image = owner_->image_;
        if (image.isNull() || width() <= 0 || height() <= 0) return;
        // A 400x200 image on a 300x300 canvas fits as 300x150 and is placed at (0, 75).
        const QSizeF fitted = image.size().scaled(size(), Qt::KeepAspectRatio).toSizeF();
        const QRect target(QPoint(int((width() - fitted.width()) / 2), int((height() - fitted.height()) / 2)),
                           fitted.toSize());
        QPainter painter(this);
        cache_.paint(painter, target, image);
    }

    // Over a place the owner calls active (a recognised word) the pointer shows it can be clicked.
    void mouseMoveEvent(QMouseEvent* event) override {
        QWidget::mouseMoveEvent(event);
        if (!owner_->activeAt_) return;
        // At zoom 2 a pointer at (200, 100) is asked about as (100, 50).
        const bool active = owner_->activeAt_(event->position() / owner_->zoom_);
        setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        pressPos_ = event->position();
        pressed_ = true;
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !pressed_) return;
        pressed_ = false;
        // Moving 4 right and 3 down gives a length of 7, which counts as a drag.
        if ((event->position() - pressPos_).manhattanLength() > 6) return;  // a drag, not a tap
        emit owner_->tapped(event->position() / owner_->zoom_);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        pressed_ = false;  // the release that follows is not a tap
        emit owner_->doubleTapped(event->position() / owner_->zoom_);
    }

private:
    ZoomableImageView* owner_;
    QPointF pressPos_;
    bool pressed_ = false;
    ScaledImageCache cache_;
};

ZoomableImageView::ZoomableImageView(QWidget* parent) : QScrollArea(parent), canvas_(new ZoomedImageCanvas(this)) {
    setWidget(canvas_);
    // Not resizable, so the canvas keeps the zoomed size layoutCanvas gives it instead of being
    // fitted to the viewport.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::NoFocus);  // the picture has no keys: Tab goes from control to control
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // zoomed content pans by dragging the bars' values
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &ZoomableImageView::doubleTapped, this, &ZoomableImageView::toggleZoom);
}

QWidget* ZoomableImageView::imageViewWidget() const { return canvas_; }

void ZoomableImageView::setImage(const QImage& image) {
    image_ = image;
    canvas_->update();
}

void ZoomableImageView::setImageViewSize(const QSizeF& size) {
    // Negative sizes become zero, so the canvas never gets a negative size.
    imageViewSize_ = QSizeF(std::max(0.0, size.width()), std::max(0.0, size.height()));
    layoutCanvas();
}

void ZoomableImageView::layoutCanvas() {
    // Sizes are rounded: a 200x100 view at zoom 1.5 makes a 300x150 canvas.
    const QSize zoomed(int(std::round(imageViewSize_.width() * zoom_)), int(std::round(imageViewSize_.height() * zoom_)));
    canvas_->resize(zoomed);
    canvas_->update();
}

void ZoomableImageView::setZoomScale(double scale, QPointF anchor) {
    // A NaN or infinite scale falls to the minimum; 5 becomes 3 and 0.5 becomes 1.
    const double clamped = std::clamp(std::isfinite(scale) ? scale : minimumZoomScale, minimumZoomScale, maximumZoomScale);
    // The default anchor (-1, -1), or any negative one, means the centre of the image view.
    if (anchor.x() < 0 || anchor.y() < 0) anchor = QPointF(imageViewSize_.width() / 2, imageViewSize_.height() / 2);
    zoom_ = clamped;
    layoutCanvas();
    // Centre the viewport on the anchor.
    const QPointF centre = anchor * zoom_;
    // With anchor (100, 50), zoom 3 and a 300-wide viewport, the centre is 300 and the bar goes to
    // 150.
    horizontalScrollBar()->setValue(int(centre.x() - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(int(centre.y() - viewport()->height() / 2.0));
}

void ZoomableImageView::toggleZoom(QPointF point) {
    // Exact comparison holds because zoom_ is only ever set to clamped values, and the minimum is
    // stored exactly.
    if (zoom_ != minimumZoomScale) setZoomScale(minimumZoomScale);
    else setZoomScale(maximumZoomScale, point);
}

}  // namespace platform
