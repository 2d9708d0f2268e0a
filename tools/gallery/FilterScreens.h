#pragma once

#include "Gallery.h"

#include <QImage>

namespace gallery {

// A 3:4 outdoor-like scene: warm sky, sun, hills, bright objects and some text, so tone, colour and edges
// all show.
QImage filterSamplePicture();

// The filter bar's and the frame bar's tiles and captions over the sample picture, on a dark backdrop like
// the editor's, each bar wide enough for every tile. The screens run on a clock of the gallery's own.
std::unique_ptr<Gallery> filterGallery();

}  // namespace gallery
