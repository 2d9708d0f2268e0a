#pragma once

#include <QImage>
#include <QPoint>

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
};

}  // namespace platform
