#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>

#include <functional>

namespace lumaveil {

// The three image-filter markups: the pixels of the box go through a filter and the filtered patch replaces
// exactly those pixels. Only the box's pixels are changed, never the whole image, and none of the word is left
// showing through or beside the patch. Each returns a copy of `image` in Format_ARGB32_Premultiplied at scale 1,
// or a null image when the box has no pixels in the image or a step fails (the caller then records nothing).
//
// A filter's strength follows the text it hides: the blur radius and the pixel cell are the settings' values
// on a box of referenceBoxHeight and grow in proportion on taller boxes, never below the setting, so a word
// of 150 px is hidden as surely as one of 15 px. The box's height, not its width, gives the text's size, so
// a narrow one-letter box is filtered as strongly as the words beside it.
class FilterMarkups {
public:
    static constexpr int pixellateScale = 20;
    // A word's box on the screens we measure: word ink is 29 px tall at the median, and its box adds a margin.
    static constexpr double referenceBoxHeight = 32;
    using Filter = std::function<QImage(const QImage& patch)>;

    // A hiding mark (redact, blur, pixelate) hides the letter's shape as well as its ink: a box narrower than
    // minHidingAspect times its height (a lone "I", "l" or "1") is widened about its centre to that width, as
    // a bar of the letter's own width still reads as the letter. Other boxes are returned as they are.
    static constexpr double minHidingAspect = 0.6;
    static QRectF hidingBox(const QRectF& box);

    // The strengths used on `box`: the setting times box height / referenceBoxHeight, at least the setting.
    static double scaledBlurRadius(int radius, const QRectF& box);
    static int scaledPixellateScale(const QRectF& box);

    // Blur and pixelate cover hidingBox(box).
    // Gaussian blur of scaledBlurRadius(radius, box), read from the image around the box (edge pixels repeated
    // past the image's edges), so the box's edges carry no less blur than its middle; the box ends up opaque.
    static QImage blur(const QImage& image, const QRectF& box, int radius);
    // Square cells of scaledPixellateScale(box) pixels, the grid centred on the box. Each cell takes the mean of
    // all its pixels in the image, those around the box included, so a box narrower than a cell (a lone "I")
    // is not left as a solid bar of its own ink; only the box's pixels are replaced.
    static QImage pixelate(const QImage& image, const QRectF& box);
    static QImage invert(const QImage& image, const QRectF& box);

    // The pixels taken from the image: the box clipped to the image, then grown to whole pixels. Empty when
    // the box and the image don't overlap.
    static QRect cropRect(const QRectF& box, const QSize& imageSize);
    // Where a filtered patch of `patchSize` goes: centred on the clipped box, rounded to whole pixels so the
    // patch is copied, not resampled. A patch of the crop's own size lands exactly on the crop.
    static QPoint patchOrigin(const QRectF& box, const QSize& imageSize, const QSize& patchSize);

    // The common steps with any filter of the box's own pixels.
    static QImage apply(const QImage& image, const QRectF& box, const Filter& filter);
    // Replaces the pixels under `patch` at `origin`, so nothing of the original shows through it.
    static QImage replacePixels(const QImage& image, QPoint origin, const QImage& patch);
};

}  // namespace lumaveil
