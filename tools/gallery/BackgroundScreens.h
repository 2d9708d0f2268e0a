#pragma once

#include "Gallery.h"

namespace gallery {

// The background tool, which no screen of the app shows yet, with a sample picture over each of its
// gradients. The tool keeps an undo history and counts shares in the process's folders and standard
// preferences, which the caller points somewhere of its own; the screens run on a clock of the gallery's own.
std::unique_ptr<Gallery> backgroundGallery();

}  // namespace gallery
