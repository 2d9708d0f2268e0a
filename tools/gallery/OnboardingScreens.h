#pragma once

#include "Gallery.h"

namespace gallery {

// The onboarding at a phone's size (a page before and after its demo turns, the last page wide) and the
// recognition notice over a dark window, in its source wording and in the wording the app installs. The
// screens run on a clock of the gallery's own.
std::unique_ptr<Gallery> onboardingGallery();

}  // namespace gallery
