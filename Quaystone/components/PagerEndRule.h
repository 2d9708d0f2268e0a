#pragma once

#include <optional>

namespace quaystone {

// The page a drag ends on: the nearest whole page to index - translation / width (halves away from
// zero), clamped below by 0 and then above by pageCount - 1, so a pager of no pages gives -1. A width
// that is not a finite positive number (or a translation that is not finite) gives no page: nothing
// is written and the drag just snaps back.
std::optional<int> pagerEndIndex(int currentIndex, double translation, double width, int pageCount);

}  // namespace quaystone
