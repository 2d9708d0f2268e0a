#pragma once

#include "Gallery.h"

namespace gallery {

// The library's app-flow screens at a phone's size: onboarding (intro and a page), the rating prompt, the
// more-apps list and the sync status in a few states. Nothing is fetched: the more-apps icons come from a
// local loader, the sync states from a monitor fed here. The library is configured as the app would while
// the gallery lives; the prompt counts its showings in the standard preferences, which the caller points
// somewhere of its own.
std::unique_ptr<Gallery> libraryFlowGallery();

}  // namespace gallery
