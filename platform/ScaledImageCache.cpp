#include "ScaledImageCache.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace platform {

const QPixmap& ScaledImageCache::at(const QImage& image, QSize pixels, qreal dpr) {
    if (cache_.size() == pixels && key_ == image.cacheKey() && cache_.devicePixelRatio() == dpr) return cache_;
    const bool large = qint64(image.width()) * image.height() > smoothInlinePixels;
    cache_ = QPixmap::fromImage(
        image.scaled(pixels, Qt::IgnoreAspectRatio, large ? Qt::FastTransformation : Qt::SmoothTransformation));
    cache_.setDevicePixelRatio(dpr);
    key_ = image.cacheKey();
    smooth_ = !large;
    if (large) smoothInBackground(image, pixels, dpr);
    return cache_;
}

void ScaledImageCache::smoothInBackground(const QImage& image, QSize pixels, qreal dpr) {
    const qint64 key = image.cacheKey();
    QPointer<QWidget> owner = owner_;
    ScaledImageCache* self = this;  // lives as long as its owner, which the pointer above watches
    QThreadPool::globalInstance()->start([owner, self, image, pixels, dpr, key] {
        QImage smooth = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [owner, self, smooth = std::move(smooth), dpr, key] {
                // Only if nothing newer has been shown meanwhile.
                if (!owner || self->key_ != key || self->cache_.size() != smooth.size()) return;
                self->cache_ = QPixmap::fromImage(smooth);
                self->cache_.setDevicePixelRatio(dpr);
                self->smooth_ = true;
                owner->update();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace platform
