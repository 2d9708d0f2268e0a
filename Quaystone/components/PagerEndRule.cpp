/*
 * Computes the page that a pager drag lands on from the current index, the drag offset and the
 * page width.
 */
#include "PagerEndRule.h"

#include <algorithm>
#include <cmath>

namespace quaystone {

std::optional<int> pagerEndIndex(int currentIndex, double translation, double width, int pageCount) {
    if (!std::isfinite(width) || width <= 0 || !std::isfinite(translation)) return std::nullopt;
    // Example: index 2, translation -160 and width 100 give 2 + 1.6 = 3.6, which rounds to 4. With
    // 4 pages the upper clamp gives 3.
    double page = std::round(static_cast<double>(currentIndex) - translation / width);
    page = std::max(page, 0.0);
    page = std::min(page, static_cast<double>(pageCount) - 1);
    return static_cast<int>(page);
}

}  // namespace quaystone
