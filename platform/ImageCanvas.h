#pragma once

#include <QImage>

namespace platform {

// Writable copies of whole images for drawing on. A markup copies the whole image once per tap, and on a
// 4096 x 4096 image most of that copy's cost is the kernel mapping 16,000 fresh 4 KiB pages (far worse in a
// virtual machine, where each first touch goes out to the host). Large canvases are therefore asked for on
// transparent huge pages, which maps them in a few dozen faults. Small ones are ordinary images.
class ImageCanvas {
public:
    // Canvases of at least this many bytes go on huge pages.
    static constexpr qsizetype hugePageThreshold = 8 << 20;

    // A detached copy of `image` in Format_ARGB32_Premultiplied at scale 1, pixel for pixel; null when
    // `image` is null or the memory can't be had.
    static QImage copyForDrawing(const QImage& image);
};

}  // namespace platform
