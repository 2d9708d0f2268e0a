#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>

#include <functional>

namespace lumaveil {

// The three image-filter markups: the box's own pixels go through a filter and the filtered patch is drawn
// back over the image. Only the box's pixels are filtered, never the whole image. Each returns a copy of
// `image` in Format_ARGB32_Premultiplied at scale 1, or a null image when the box has no pixels in the image
// or a step fails (the caller then records nothing).
class FilterMarkups {
public:
    static constexpr int pixellateScale = 20;
    using Filter = std::function<QImage(const QImage& patch)>;

    // Gaussian blur of `radius`; the blurred patch is larger than the box and fades out around it.
    static QImage blur(const QImage& image, const QRectF& box, int radius);
    // Square cells of pixellateScale pixels.
    static QImage pixelate(const QImage& image, const QRectF& box);
    static QImage invert(const QImage& image, const QRectF& box);

    // The pixels taken from the image: the box clipped to the image, then grown to whole pixels. Empty when
    // the box and the image don't overlap.
    static QRect cropRect(const QRectF& box, const QSize& imageSize);
    // Where a filtered patch of `patchSize` goes: centred on the clipped box vertically, and one pixel left of
    // centre horizontally, as the platform places it. Rounded to whole pixels so the patch is copied, not
    // resampled.
    static QPoint patchOrigin(const QRectF& box, const QSize& imageSize, const QSize& patchSize);

    // The common steps with any filter.
    static QImage apply(const QImage& image, const QRectF& box, const Filter& filter);
};

}  // namespace lumaveil
