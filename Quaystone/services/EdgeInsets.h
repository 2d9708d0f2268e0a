#pragma once

#include <QMarginsF>
#include <Qt>

namespace quaystone {

// Insets by reading direction: leading and trailing swap sides in right-to-left layouts.
struct EdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;

    static constexpr EdgeInsets zero() { return {}; }
    static constexpr EdgeInsets all(double length) { return {length, length, length, length}; }
    static constexpr EdgeInsets verticalHorizontal(double vertical, double horizontal) {
        return {vertical, horizontal, vertical, horizontal};
    }

    // Qt's margins (left, top, right, bottom) for a layout direction.
    QMarginsF toMargins(Qt::LayoutDirection direction) const {
        return direction == Qt::RightToLeft ? QMarginsF(trailing, top, leading, bottom)
                                            : QMarginsF(leading, top, trailing, bottom);
    }

    friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

}  // namespace quaystone
