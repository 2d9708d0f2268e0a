#pragma once

#include <QImage>

namespace platform {

// The image as 8-bit grey, its transparent parts read as white paper, as a viewer shows them.
// Both convert a large picture in bands on the calling thread: Qt converts one over its shared GUI
// thread pool, which the window's paints wait on too.
QImage toGray(const QImage& image);

// `image` in `format`, as Qt converts it.
QImage convertedInBands(const QImage& image, QImage::Format format);

}  // namespace platform
