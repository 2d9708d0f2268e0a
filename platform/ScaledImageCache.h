#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace platform {

// One copy of a widget's image at the size it is shown. Scaling a large picture on every paint stalls
// the window (a 4096 x 4096 screenshot smoothly scaled to a view takes over 100 ms), so a paint takes
// the copy, and the copy is made again only when the image or the size changes. A large image is
// first shown from a quick nearest-pixel copy while the smooth one is made on a worker; the owner is
// repainted when it arrives.
class ScaledImageCache {
public:
    // Up to this many pixels an image is scaled smoothly while painting (a few milliseconds).
    static constexpr qint64 smoothInlinePixels = 4'000'000;

    explicit ScaledImageCache(QWidget* owner) : owner_(owner) {}

    // `image` at `pixels` device pixels for a screen of `dpr`.
    const QPixmap& at(const QImage& image, QSize pixels, qreal dpr);
    // Whether the copy held is the smooth one.
    bool smooth() const { return smooth_; }

private:
    void smoothInBackground(const QImage& image, QSize pixels, qreal dpr);

    QPointer<QWidget> owner_;
    QPixmap cache_;
    qint64 key_ = 0;
    bool smooth_ = false;
};

}  // namespace platform
