#pragma once

#include "Gallery.h"

namespace gallery {

// The editor's bars as they sit in the window above and below the editor area, on a sample photo. The
// undo badge counts real entries: they go to the folders of the process, which the caller points
// somewhere of its own.
std::unique_ptr<Gallery> barsGallery();

}  // namespace gallery
