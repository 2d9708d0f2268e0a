/*
 * Draws one image fitted into its frame, centred and keeping its aspect ratio, and clipped to
 * rounded corners. When there is no image, it paints a placeholder fill instead.
 */
#include "RoundedImageView.h"

#include <QPainter>
#include <QPainterPath>

namespace quaystone {

RoundedImageView::RoundedImageView(QImage image, double cornerRadius, QWidget* parent)
    : QWidget(parent), image_(std::move(image)), radius_(cornerRadius) {}

void RoundedImageView::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void RoundedImageView::setPlaceholderColor(std::optional<QColor> color) {
    placeholder_ = color;
    update();
}

void RoundedImageView::setClipsFrame(bool clipsFrame) {
    clipsFrame_ = clipsFrame;
    update();
}

void RoundedImageView::setMaximumImageWidth(double width) {
    maximumImageWidth_ = width;
    update();
}

QRectF RoundedImageView::imageRect() const {
    if (image_.isNull()) return QRectF(rect());
    QSizeF room(size());
    // A 1000×500 image in an 800×600 view capped at 400 fits to 400×200 and is placed at (200,
    // 200).
    if (maximumImageWidth_ > 0) room.setWidth(std::min(room.width(), maximumImageWidth_));
    const QSizeF fitted = QSizeF(image_.size()).scaled(room, Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void RoundedImageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = imageRect();
    QPainterPath clip;
    // clipsFrame rounds the widget's frame rather than the fitted image; with no image, both are
    // the frame.
    clip.addRoundedRect(clipsFrame_ ? QRectF(rect()) : target, radius_, radius_);
    p.setClipPath(clip);
    if (image_.isNull()) {
        // Without a placeholder colour, an empty view paints nothing.
        if (placeholder_) p.fillRect(rect(), *placeholder_);
        return;
    }
    p.drawImage(target, image_);
}

}  // namespace quaystone
