#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QVariantMap>

#include <array>
#include <functional>

namespace platform {

// Our stand-in for the platform's image filters. Each filter takes an image of any format and returns a new
// image in Format_ARGB32_Premultiplied at scale 1 (a null image for a null input). Pixels outside the input
// count as fully transparent, as the platform treats an image's surroundings. Filters work in the stored
// 8-bit sRGB values; the platform works in linear light, so gradients differ slightly while flat colours agree.
// Static functions only, so new filters slot in beside these without state.
class ImageFilters {
public:
    // Gaussian blur of standard deviation sigma = `radius` pixels.
    //   out(x, y) = sum over (i, j) of G(i) G(j) in(x - m + i, y - m + j),
    //   G(k) = exp(-(k - m)^2 / (2 sigma^2)) normalised over k = 0 .. 2m, with m = gaussianBlurMargin(radius),
    // applied to premultiplied values, so colour and coverage spread together. The output grows by m on every
    // side: it is (w + 2m) x (h + 2m), the input's own pixels sit at (m, m), and the edges fade to transparent
    // as the input's colour spreads into its empty surroundings. A radius <= 0 (or not finite) returns a copy;
    // one above maxBlurRadius blurs at maxBlurRadius. The cost grows with the input's area times the kernel,
    // but the empty margin is never convolved, so a word-sized patch costs little even at large radii.
    static constexpr double maxBlurRadius = 1000;
    static QImage gaussianBlur(const QImage& source, double radius);
    // m = ceil(3 sigma): beyond three deviations a tap weighs under 0.3% and is dropped.
    static int gaussianBlurMargin(double radius);

    // The blurred pixels of `area` (clipped to the image) with the same kernel as gaussianBlur, but reading
    // the image's own pixels around the area and, beyond the image's edges, the nearest edge pixel. Nothing
    // fades into transparency, so an opaque image gives an opaque patch, and the patch has the clipped area's
    // size: it replaces those pixels rather than being laid over them. An empty area gives a null image.
    // From minReducedAreaBlurRadius up the area is blurred on a copy reduced f = floor(radius / 4) times
    // (f x f block means, a Gaussian of sigma' = sqrt(sigma^2 - f^2 / 4) / f, the f^2 / 4 being what the block
    // means and the linear enlargement back spread), so the cost no longer grows with the radius; such a blur
    // keeps nothing finer than a block, and the result lies within a few levels of the exact one. The
    // threshold sits where the exact kernel (6 sigma + 1 taps) starts to cost more than the reduced path.
    static constexpr double minReducedAreaBlurRadius = 8;
    static QImage gaussianBlurArea(const QImage& source, const QRect& area, double radius);

    // Pixellate into square cells of side `scale`. The grid is anchored on `center`, in the input's pixel
    // space with the origin at its top-left corner: cell edges lie at center.x + k * scale across and
    // center.y + k * scale down, for every whole k. Each cell takes the mean (premultiplied) colour of the
    // input pixels it covers, halves rounded up; cells cut by the input's edges average only their pixels inside. The output
    // has the input's size. A scale < 1 returns a copy.
    static constexpr QPoint defaultPixellateCenter{150, 150};
    static QImage pixellate(const QImage& source, int scale, QPoint center = defaultPixellateCenter);

    // Colour invert on straight (unpremultiplied) colour: (r, g, b, a) -> (255 - r, 255 - g, 255 - b, a).
    // Alpha is kept, so a half-transparent red becomes a half-transparent cyan. Same size as the input.
    static QImage colorInvert(const QImage& source);

    // The same blur as gaussianBlur (same output size and placement), computed at a quarter of the resolution
    // for speed on whole photos:
    //   1. the input, in its transparent surroundings, is averaged over 4 x 4 blocks aligned on the output grid;
    //   2. the blocks are blurred with sigma' = sqrt(sigma^2 - 3.9) / 4 (the block average and the linear
    //      enlargement spread the picture by about 3.9 px^2 of variance, which sigma' leaves out);
    //   3. the result is enlarged back by linear interpolation between block centres, rounded to nearest.
    // A Gaussian this wide keeps almost nothing finer than a block, so for radius >= minReducedBlurRadius the
    // output is within 2 levels of gaussianBlur's (1 on our fixtures); narrower ones would show the blocks, so
    // smaller radii fall back to gaussianBlur itself.
    static constexpr double minReducedBlurRadius = 16;
    static QImage gaussianBlurReduced(const QImage& source, double radius);

    // Sepia tone at `intensity` k in [0, 1] (clamped), on straight colour in stored 8-bit values, alpha kept:
    //   Y = 0.299 R + 0.587 G + 0.114 B,  S = Y x (1.2, 1.0, 0.8),
    //   out = clamp(c + k (S - c)), rounded to nearest.
    // k = 0 returns the colours unchanged, k = 1 a warm monochrome; white at k = 0.5 becomes (255, 255, 230).
    static QImage sepiaTone(const QImage& source, double intensity);

    // Hexagonal pixellate. Cell centres lie on a triangular lattice anchored on `center` (input pixel space,
    // origin top-left): center + i (scale, 0) + j (scale / 2, scale x sqrt(3) / 2) for whole i, j. Each pixel
    // takes the cell of its nearest centre, so cells are hexagons with flat left and right sides, `scale`
    // across the flats. A cell's colour is the mean (premultiplied, halves rounded up) of the input pixels in
    // it; cells cut by the edges average only their pixels inside. Same size as the input. Below
    // minHexagonScale a cell holds only a few pixels and the grid's bookkeeping would outweigh the picture,
    // so smaller scales return a copy.
    static constexpr double minHexagonScale = 4;
    static constexpr QPointF defaultHexagonCenter{150, 150};
    static QImage hexagonalPixellate(const QImage& source, double scale, QPointF center = defaultHexagonCenter);

    // A colour effect: a 3 x 3 colour mix, then one tone curve per channel, on straight colour with alpha kept.
    // With c = (R, G, B) / 255:
    //   m = clamp(M c + offset, 0, 1),   out_k = round(255 x clamp(curve_k(m_k), 0, 1)).
    // The curves are sampled into a table at 1/16 of a level, so results may differ from the formula by one
    // level at most. The photo effects below are values of this type, so any of them can be swapped for a
    // measured table without touching the code that applies it.
    struct ColourEffect {
        std::array<std::array<double, 3>, 3> mix;  // rows give R, G, B out of R, G, B in
        std::array<double, 3> offset;
        std::array<double (*)(double), 3> curves;  // R, G, B; each maps [0, 1] into [0, 1]
    };
    static QImage colourEffect(const QImage& source, const ColourEffect& effect);

    // Our seven photo effects, each a ColourEffect. Y = 0.299 R + 0.587 G + 0.114 B; "sat(s)" is the mix
    // c -> Y + s (c - Y), which keeps greys and scales saturation by s.
    //   Noir:     R = G = B = S(Y), S(x) = x + 0.8 (3x^2 - 2x^3 - x)  (strong S-curve: deep blacks, bright whites)
    //   Mono:     R = G = B = 0.08 + 0.84 Y                         (grey and soft: lifted blacks, dimmed whites)
    //   Tonal:    R = G = B = Y                                     (grey, contrast as it was)
    //   Fade:     sat(0.6), then 0.10 + 0.84 x in R, 0.08 + 0.84 x in G, 0.06 + 0.84 x in B  (washed, warm)
    //   Instant:  sat(0.85), then R = 0.05 + 0.95 x^0.9, G = 0.03 + 0.92 x, B = 0.10 + 0.78 x  (print tint)
    //   Process:  sat(0.85), then 0.5 + 0.9 (x - 0.5) plus (-0.04, +0.01, +0.07)               (cool, flatter)
    //   Transfer: R = x^0.85, G = x^0.92, B = 0.02 + 0.92 x                                    (warm, brighter)
    enum class PhotoEffect { noir, fade, instant, mono, process, tonal, transfer };
    static const ColourEffect& photoEffectTable(PhotoEffect effect);
    static QImage photoEffect(const QImage& source, PhotoEffect effect);

    // A drop shadow under the input. The shadow is the input's coverage (alpha), blurred with gaussianBlur's
    // kernel for sigma = `radius` in 8 bits (so within a level of it), tinted with `colour` (its alpha scales
    // the coverage) and moved by `offset` (pixels, y down, rounded). The input is drawn over it, unmoved
    // (premultiplied source-over, rounded to nearest). The output covers both: the input's rect united with the
    // shadow's (the input grown by gaussianBlurMargin(radius) and moved by the offset, rounded to whole
    // pixels), so it is at least as large as the input; `inputOrigin` receives where the input's top-left
    // lies in it. A null input gives a null image.
    static QImage shadowEffect(const QImage& source, const QColor& colour, double radius, QPointF offset,
                               QPoint* inputOrigin = nullptr);

    // Filters made by name, for callers that pick a filter by its name and set its inputs by key, as the
    // platform's filter objects do. A filter yields a null image when it cannot render.
    //   "CIShadowEffect": shadowEffect with "inputColor" (QColor), "inputRadius" (number) and "inputOffset"
    //   (QSizeF or QPointF, y up as on the platform, so (2, 2) moves the shadow right and up).
    using NamedFilter = std::function<QImage(const QImage& input, const QVariantMap& inputs)>;
    static NamedFilter byName(const QString& name);  // empty when there is no filter of that name
    // Test hooks: take one filter out of the lookup, and bring every filter back.
    static void removeNamedFilterForTesting(const QString& name);
    static void restoreNamedFiltersForTesting();
};

}  // namespace platform
