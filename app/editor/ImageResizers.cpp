/*
 * Scales images down to a longest side or a height limit, or stretches them to a size in points at
 * the primary screen's scale. The two limit resizers return the input itself when it already fits,
 * otherwise a smooth stretch at scale 1 with floored sides of at least one pixel.
 */
#include "ImageResizers.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace lumaveil {
namespace {

QImage stretched(const QImage& image, int width, int height) {
    QImage copy = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    copy.setDevicePixelRatio(1.0);
    return copy;
}

// Floors, so a side never exceeds its share, yet never gives 0: a 10000 x 1 image limited to 4096
// gets 4096 * 1 / 10000 = 0.41, kept as 1.
int atLeastOne(double value) { return std::max(1, int(std::floor(value))); }

qreal screenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace

QImage resizedToMaxDimension(const QImage& image, double limit) {
    const double pw = image.width();
    const double ph = image.height();
    const double longer = std::max(pw, ph);
    // The negated comparison also returns the image for a NaN limit, and a null image, with longer
    // 0, comes back unchanged.
    if (!(limit < longer) || longer <= 0) return image;
    // The longer side takes the limit itself, and the shorter is multiplied before it is divided: a ratio
    // taken first lands a side one pixel short (a square of 4237 became 4095 x 4096).
    if (pw > ph) return stretched(image, atLeastOne(limit), atLeastOne(limit * ph / longer));
    return stretched(image, atLeastOne(limit * pw / longer), atLeastOne(limit));
}

QImage resizedToHeight(const QImage& image, double limit) {
    const double ph = image.height();
    if (!(limit < ph) || ph <= 0) return image;
    return stretched(image, atLeastOne(limit * image.width() / ph), atLeastOne(limit));
}

QImage resizedToSize(const QImage& image, const QSizeF& size) {
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() <= 0 ||
        size.height() <= 0 || image.isNull())
        return {};
    const qreal scale = screenScale();
    const double pw = std::round(size.width() * scale);
    const double ph = std::round(size.height() * scale);
    // Rejects a side that rounds outside 1..32767 pixels; 0.4 points at scale 1 rounds to 0.
    if (pw < 1 || ph < 1 || pw > 32767 || ph > 32767) return {};
    QImage copy = image.scaled(int(pw), int(ph), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    copy.setDevicePixelRatio(scale);
    return copy;
}

}  // namespace lumaveil
