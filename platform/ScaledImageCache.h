#pragma once

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <atomic>
#include <memory>

namespace platform {

// One copy of a widget's image at the size it is shown. Scaling a large picture on every paint stalls
// the window (a 4096 x 4096 screenshot smoothly scaled to a view takes over 100 ms), so a paint draws
// the copy, and the copy is made again only when the image or the size changes. A large picture's copy
// is made on a worker: until it arrives, paints draw straight from the picture with the nearest pixels
// (no copy, no allocation on the window's thread), and the owner is repainted when it lands.
class ScaledImageCache {
public:
    // Up to this many pixels an image is scaled smoothly while painting (a few milliseconds).
    static constexpr qint64 smoothInlinePixels = 4'000'000;

    explicit ScaledImageCache(QWidget* owner);

    // Paints `image` into `target` (the painter's logical coordinates), from the copy when it is there.
    void paint(QPainter& painter, const QRectF& target, const QImage& image);
    // The copy of `image` at `pixels` device pixels for a screen of `dpr`, ready to draw. A small
    // picture's is made at once; a large one's is null until its worker hands it back.
    const QImage& at(const QImage& image, QSize pixels, qreal dpr);
    // Whether the copy for the last picture and size asked for is held.
    bool ready() const { return !state_->copy.isNull(); }

private:
    struct State {
        QImage copy;
        qint64 key = 0;
        QSize pixels;
        qreal dpr = 0;
        // The latest copy asked for: a worker whose request is older gives up, its copy is not wanted.
        std::atomic<quint64> request = 0;
    };
    void scaleInBackground(const QImage& image);

    QPointer<QWidget> owner_;
    std::shared_ptr<State> state_;
};

}  // namespace platform
