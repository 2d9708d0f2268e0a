/*
 * Paints the held image aspect-fitted and centred; paintEvent draws it through the cache into the
 * rectangle that imageRect computes.
 */
#include "ImageView.h"

#include <QPainter>

#include <algorithm>

namespace platform {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::setImage(const QImage& image) {
    image_ = image;
    update();
    emit imageChanged();
}

QRectF ImageView::imageRect() const {
    if (image_.isNull() || width() <= 0 || height() <= 0) return {};
    // For example, a 200x100 image in a 400x400 view gets scale min(2, 4) = 2, size 400x200 and
    // top-left corner (0, 100).
    const qreal scale = std::min(qreal(width()) / image_.width(), qreal(height()) / image_.height());
    const QSizeF size(image_.width() * scale, image_.height() * scale);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void ImageView::paintEvent(QPaintEvent*) {
    const QRectF target = imageRect();
    if (target.isEmpty()) return;
    QPainter painter(this);
    cache_.paint(painter, target, image_);
}

}  // namespace platform
