#pragma once

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quaystone {

// Rows of a wrapping layout. Each row's frame starts at x 0; its width is the used width.
struct FlowResult {
    struct Row {
        int begin = 0;  // half-open range of subview indices
        int end = 0;
        std::vector<double> xOffsets;
        QRectF frame;
        bool operator==(const Row&) const = default;
    };
    QSizeF bounds;
    std::vector<Row> rows;
};

// Gap between neighbours previous and next when no spacing is given.
using FlowGap = std::function<double(int previous, int next)>;

// Places ideal sizes left to right, starting a row when the next one would not fit `width`. A running
// x is kept rather than the remaining width, so an unbounded width (one row) still gives distinct
// offsets. Without spacing, `horizontalGap` (0 when empty) and `rowGap` decide the gaps.
FlowResult computeFlow(std::span<const QSizeF> sizes, std::optional<double> spacing, double width,
                       const FlowGap& horizontalGap = {}, double rowGap = 8);

}  // namespace quaystone
