/*
 * Holds either a system symbol name or a bitmap. When painting, a name takes priority and goes
 * through Symbols, while a bitmap is scaled to fit, centred, and optionally recoloured through a
 * temporary copy.
 */
#include "Image.h"

#include "Symbols.h"

#include <QPainter>

namespace quaystone {

Image Image::systemName(const QString& name) {
    Image image;
    image.name_ = name;
    return image;
}

Image Image::bitmap(const QImage& bitmap) {
    Image image;
    image.image_ = bitmap;
    return image;
}

bool Image::isNull() const {
    // Null only when both are empty, as in a default-constructed Image.
    return name_.isEmpty() && image_.isNull();
}

void Image::paint(QPainter& painter, const QRectF& target, std::optional<QColor> tint) const {
    if (target.isEmpty()) return;
    if (!name_.isEmpty()) {
        Symbols::paint(painter, target, name_, tint);
        return;
    }
    if (image_.isNull()) return;
    // For example, 200 × 100 into a 50 × 50 target becomes 50 × 25, centred on the target.
    QSizeF fitted = QSizeF(image_.size()).scaled(target.size(), Qt::KeepAspectRatio);
    QRectF rect(QPointF(), fitted);
    rect.moveCenter(target.center());
    if (!tint) {
        painter.drawImage(rect, image_);
        return;
    }
    QImage recoloured = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&recoloured);
    // SourceIn keeps each pixel's alpha and replaces its colour with the tint.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(recoloured.rect(), *tint);
    p.end();
    painter.drawImage(rect, recoloured);
}

}  // namespace quaystone
