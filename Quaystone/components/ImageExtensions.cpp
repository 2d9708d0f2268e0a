/*
 * Static helpers for building, loading, fitting and capturing images. scaledToFit takes its factor
 * from scaledToFitSize. Both snapshot helpers polish the widget and activate its layout before
 * rendering, so the captured geometry is current.
 */
#include "ImageExtensions.h"

#include <QLayout>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quaystone {

QImage ImageExtensions::solidImage(const Color& color, QSize size) {
    // An empty size returns a null QImage.
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color.toQColor());
    return image;
}

std::optional<QImage> ImageExtensions::fromFileUrl(const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    QImage image(url.toLocalFile());
    // Unreadable files give nothing, the same as non-local URLs.
    if (image.isNull()) return std::nullopt;
    return image;
}

std::optional<QSizeF> ImageExtensions::scaledToFitSize(QSizeF image, double maxWidth, double maxHeight) {
    // The tests are negated so that NaN in any value also fails them.
    if (!(image.width() > 0) || !(image.height() > 0) || !(maxWidth > 0) || !(maxHeight > 0))
        return std::nullopt;
    // The smaller ratio keeps the result within both limits, e.g. 400 × 200 in 100 × 100 gives
    // 0.25 and 100 × 50, while 10 × 5 gives 10 and also 100 × 50.
    const double s = std::min(maxWidth / image.width(), maxHeight / image.height());
    if (!std::isfinite(s) || s <= 0) return std::nullopt;
    return QSizeF(image.width() * s, image.height() * s);
}

QImage ImageExtensions::scaledToFit(const QImage& image, double maxWidth, double maxHeight) {
    const auto size = scaledToFitSize(QSizeF(image.size()), maxWidth, maxHeight);
    if (!size) return image;
    // Each side is kept to at least one pixel, so 1000 × 1 in 10 × 10 (10 × 0.01) becomes 10 × 1.
    const QSize pixels(std::max(1, static_cast<int>(std::lround(size->width()))),
                       std::max(1, static_cast<int>(std::lround(size->height()))));
    return image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage ImageExtensions::snapshotImage(QWidget* view) {
    view->ensurePolished();
    if (view->layout()) view->layout()->activate();
    return view->grab().toImage();
}

QImage ImageExtensions::snapshot(QWidget* view) {
    view->ensurePolished();
    if (view->layout()) view->layout()->activate();
    // sizeHint can be below the minimum size, so the larger of the two is taken per dimension.
    const QSize target = view->sizeHint().expandedTo(view->minimumSize());
    if (target.isEmpty()) return {};
    // Resizes the widget itself, then activates the layout again so its children match the new
    // size.
    view->resize(target);
    if (view->layout()) view->layout()->activate();
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Only DrawChildren is set, so the widget's background is not drawn and the transparent fill
    // shows through.
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}  // namespace quaystone
