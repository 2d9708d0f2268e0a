#pragma once

#include "Gallery.h"

namespace gallery {

// The library's periphery views: gradients, flow layout, pager, accent colours, toasts, the zoomable
// scroll view and visual effects, on a phone while the gallery lives.
std::unique_ptr<Gallery> peripheryGallery();

}  // namespace gallery
