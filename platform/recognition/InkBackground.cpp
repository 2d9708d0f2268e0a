#include "InkBackground.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

// The background ring around the text, in text heights, and at least this many pixels.
constexpr double kRing = 0.25;
constexpr int kMinRing = 2;
// A pixel is ink when it stands out from the background by this share of the text's contrast, by
// more than the background's own noise, and by at least kMinStep levels. Fainter rim pixels lie
// within a pixel of these, under a box's margin.
constexpr double kRimShare = 0.25;
constexpr int kNoiseSpread = 3;
constexpr int kMinStep = 6;
// Text that stands out from its background by less than this is not measured.
constexpr int kMinContrast = 24;

// Median of a 256-bin histogram.
int medianOf(const std::array<int, 256>& histogram, int total) {
    for (int v = 0, seen = 0; v < 256; ++v)
        if ((seen += histogram[std::size_t(v)]) * 2 >= total) return v;
    return 255;
}

}  // namespace

// The median of the ring; the noise is the ring's median deviation from it.
InkBackground InkBackground::around(const QImage& gray, const QRect& core, int height) {
    const int r = std::max(kMinRing, int(std::lround(kRing * height)));
    const QRect ring = core.adjusted(-r, -r, r, r) & gray.rect();
    std::array<int, 256> histogram{};
    int total = 0;
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        const uchar* row = gray.constScanLine(y);
        const bool inside = y >= core.top() && y <= core.bottom();
        for (int x = ring.left(); x <= ring.right(); ++x) {
            if (inside && x >= core.left() && x <= core.right()) continue;
            ++histogram[row[x]];
            ++total;
        }
    }
    if (total == 0) return {};
    InkBackground b;
    b.level = medianOf(histogram, total);
    std::array<int, 256> deviation{};
    for (int v = 0; v < 256; ++v) deviation[std::size_t(std::abs(v - b.level))] += histogram[std::size_t(v)];
    const int noise = medianOf(deviation, total);
    int contrast = 0;
    const QRect inside = core & gray.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const uchar* row = gray.constScanLine(y);
        for (int x = inside.left(); x <= inside.right(); ++x) contrast = std::max(contrast, std::abs(row[x] - b.level));
    }
    const int tolerance = std::max({kMinStep, int(kRimShare * contrast), kNoiseSpread * noise + kNoiseSpread});
    if (contrast < kMinContrast || tolerance * 2 > contrast) return b;
    b.tolerance = tolerance;
    return b;
}

}  // namespace platform
