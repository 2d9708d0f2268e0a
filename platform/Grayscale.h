#pragma once

#include <QImage>

namespace platform {

// The image as 8-bit grey, its transparent parts read as white paper, as a viewer shows them.
QImage toGray(const QImage& image);

}  // namespace platform
