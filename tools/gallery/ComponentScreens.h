#pragma once

#include "Gallery.h"

namespace gallery {

// The library's small views on the grouped background: labels, tiles, controls and the own symbols.
std::unique_ptr<Gallery> componentGallery();

}  // namespace gallery
