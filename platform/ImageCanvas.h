#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace platform {

// Whole-image canvases for drawing on. A markup copies the whole image once per tap, and on a 4096 x 4096
// image most of that copy's cost is the kernel mapping 16,000 fresh 4 KiB pages (far worse in a virtual
// machine, where each first touch goes out to the host). Large canvases are therefore asked for on
// transparent huge pages, which maps them in a few dozen faults. Small ones are ordinary images.
// Canvases are Format_ARGB32_Premultiplied at scale 1.
class ImageCanvas {
public:
    // Canvases of at least this many bytes go on huge pages.
    static constexpr qsizetype hugePageThreshold = 8 << 20;

    // An uninitialised canvas; null for an empty size or when the memory can't be had.
    static QImage allocate(QSize size);

    // A detached copy of `image`, pixel for pixel; null when `image` is null or the memory can't be had.
    static QImage copyForDrawing(const QImage& image);

    // A copy of `image` with `overlay` painted over every pixel, in one pass. Uses QPainter's own 8-bit
    // source-over (premultiplied: out = overlay + out x (255 - overlay alpha) / 255, rounded as QPainter
    // rounds), so a QPainter fill of the same colour over part of it matches it pixel for pixel.
    static QImage copyWithOverlay(const QImage& image, const QColor& overlay);
};

}  // namespace platform
