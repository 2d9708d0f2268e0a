#pragma once

#include "Gallery.h"

namespace gallery {

// The settings screen, its pages and the language list (plain and in edit mode) at a phone's width, the
// navigation bars styled as at start-up. They read and write the standard preferences, which the caller
// points somewhere of its own.
std::unique_ptr<Gallery> settingsGallery();

}  // namespace gallery
