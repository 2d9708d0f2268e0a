#include "ScaledImageCache.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace platform {

namespace {

// Smoothly scaled, in a format the raster painter draws without converting.
QImage paintableCopy(const QImage& image, QSize pixels, qreal dpr) {
    QImage copy = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                               : QImage::Format_RGB32);
    copy.setDevicePixelRatio(dpr);
    return copy;
}

}  // namespace

ScaledImageCache::ScaledImageCache(QWidget* owner) : owner_(owner), state_(std::make_shared<State>()) {}

void ScaledImageCache::paint(QPainter& painter, const QRectF& target, const QImage& image) {
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QImage& copy = at(image, (target.size() * dpr).toSize(), dpr);
    if (!copy.isNull()) return painter.drawImage(target.topLeft(), copy);
    // While the copy is being made: the nearest pixels, only where this paint reaches.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, image);
    painter.restore();
}

const QImage& ScaledImageCache::at(const QImage& image, QSize pixels, qreal dpr) {
    State& s = *state_;
    if (s.key == image.cacheKey() && s.pixels == pixels && s.dpr == dpr) return s.copy;
    s.key = image.cacheKey();
    s.pixels = pixels;
    s.dpr = dpr;
    ++s.request;
    s.copy = QImage();
    if (image.isNull() || pixels.isEmpty()) return s.copy;
    if (qint64(image.width()) * image.height() <= smoothInlinePixels)
        s.copy = paintableCopy(image, pixels, dpr);
    else
        scaleInBackground(image);
    return s.copy;
}

void ScaledImageCache::scaleInBackground(const QImage& image) {
    const State& s = *state_;
    std::weak_ptr<State> weak = state_;
    QPointer<QWidget> owner = owner_;
    // On the global pool: Qt scales there without splitting the work over that pool again, which the
    // window's own paints wait on.
    QThreadPool::globalInstance()->start(
        [weak, owner, image, pixels = s.pixels, dpr = s.dpr, request = s.request.load()] {
            if (const auto state = weak.lock(); !state || state->request != request)
                return;  // the picture or size moved on
            QImage copy = paintableCopy(image, pixels, dpr);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [weak, owner, request, copy = std::move(copy)]() mutable {
                    const auto state = weak.lock();
                    // Only if nothing newer has been asked of this cache meanwhile.
                    if (!state || state->request != request) return;
                    state->copy = std::move(copy);
                    if (owner) owner->update();
                },
                Qt::QueuedConnection);
        });
}

}  // namespace platform
