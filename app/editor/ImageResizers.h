#pragma once

#include <QImage>
#include <QSizeF>

namespace lumaveil {

// An image's size in pixels is its size in points times its scale (QImage::devicePixelRatio).

// The image itself when its longer side is within `limit`; otherwise a copy at scale 1 whose longer
// side is exactly the limit (at least 1 pixel) and whose other side keeps the proportion.
QImage resizedToMaxDimension(const QImage& image, double limit);

// The image itself when its height is within `limit`; otherwise a copy at scale 1 that is `limit`
// pixels high (at least 1) with the width in proportion (at least 1).
QImage resizedToHeight(const QImage& image, double limit);

// Always a new copy stretched to `size` points at the screen's scale; a null image for an empty or
// invalid size.
QImage resizedToSize(const QImage& image, const QSizeF& size);

}  // namespace lumaveil
