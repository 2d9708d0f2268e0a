/*
 * Breaks rows greedily in one pass. Each size is added to the open row, held in a RowBuilder,
 * unless it would overrun the width; then closeRow records the row and the item opens a new one.
 * For example, widths 40, 40 and 40 with spacing 10 and width 100 give rows [0,2), 90 wide, and
 * [2,3), because 90 + 10 + 40 = 140 overruns.
 */
#include "FlowResult.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quaystone {

namespace {

struct RowBuilder {
    int begin = 0;
    std::vector<double> offsets;
    double x = 0;
    double height = 0;
};

}  // namespace

FlowResult computeFlow(std::span<const QSizeF> sizes, std::optional<double> spacing, double width,
                       const FlowGap& horizontalGap, double rowGap) {
    // Not-a-number fails isfinite as well, so it also means unbounded, which gives a single row.
    const double limit = std::isfinite(width) ? width : std::numeric_limits<double>::infinity();
    const double verticalGap = spacing.value_or(rowGap);
    FlowResult result;
    double y = 0, totalHeight = 0, widest = 0;
    RowBuilder row;

    auto closeRow = [&](int end) {
        result.rows.push_back({row.begin, end, row.offsets, QRectF(0, y, row.x, row.height)});
        widest = std::max(widest, row.x);
        // The vertical gap is counted only between rows, while y always moves past it.
        totalHeight += row.height + (result.rows.size() > 1 ? verticalGap : 0);
        y += row.height + verticalGap;
    };

    const int count = static_cast<int>(sizes.size());
    for (int i = 0; i < count; ++i) {
        const QSizeF size = sizes[static_cast<size_t>(i)];
        const bool rowHasViews = i > row.begin;
        double gap = 0;
        if (rowHasViews) gap = spacing ? *spacing : (horizontalGap ? horizontalGap(i - 1, i) : 0.0);
        // The first item of a row never wraps, so an item wider than the limit gets a row of its
        // own.
        if (rowHasViews && row.x + gap + size.width() > limit) {
            closeRow(i);
            row = RowBuilder{i, {}, 0, 0};
            gap = 0;
        }
        row.offsets.push_back(row.x + gap);
        row.x += gap + size.width();
        row.height = std::max(row.height, size.height());
        // The last item closes the final row. Empty input gives no rows and bounds of 0 x 0.
        if (i == count - 1) closeRow(i + 1);
    }
    result.bounds = QSizeF(widest, totalHeight);
    return result;
}

}  // namespace quaystone
