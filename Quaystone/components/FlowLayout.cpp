/*
 * A QLayout that leaves row breaking to computeFlow and then places the items. flow gathers the
 * items' size hints and the style's gaps. measured, heightForWidth and sizeHint use its bounds
 * plus the margins. setGeometry uses its rows, shifting each row by the horizontal alignment and
 * each item within its row by the vertical one. The layout owns its items: takeAt hands one back,
 * and the destructor deletes whatever remains.
 */
#include "FlowLayout.h"

#include <QStyle>
#include <QWidget>

#include <cmath>

namespace quaystone {

FlowLayout::FlowLayout(QWidget* parent, Qt::Alignment alignment, std::optional<double> spacing)
    : QLayout(parent), flowAlignment_(alignment), flowSpacing_(spacing) {}

// takeAt(0) returns null once the list is empty, which ends the loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::setFlowAlignment(Qt::Alignment alignment) {
    flowAlignment_ = alignment;
    // Invalidating makes the next geometry pass compute the rows again.
    invalidate();
}

void FlowLayout::setFlowSpacing(std::optional<double> spacing) {
    flowSpacing_ = spacing;
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    // value() returns null for an index out of range, which is how QLayout stops iterating.
    return items_.value(index, nullptr);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

std::vector<QSizeF> FlowLayout::idealSizes() const {
    std::vector<QSizeF> sizes;
    sizes.reserve(static_cast<size_t>(items_.size()));
    // Items are always placed at their size hints and never stretched.
    for (QLayoutItem* item : items_) sizes.emplace_back(item->sizeHint());
    return sizes;
}

double FlowLayout::styleGap(int previous, int next, Qt::Orientation orientation) const {
    QWidget* owner = parentWidget();
    QStyle* style = owner ? owner->style() : nullptr;
    if (!style) return 0;
    // The indices are neighbours within sizes, which idealSizes built from items_, so both are in
    // range.
    const QSizePolicy::ControlTypes a = items_[previous]->controlTypes();
    const QSizePolicy::ControlTypes b = items_[next]->controlTypes();
    const int gap = style->combinedLayoutSpacing(a, b, orientation, nullptr, owner);
    // A negative combined spacing means the style has no pair-specific value, so its general
    // horizontal spacing is used.
    return gap >= 0 ? gap : style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner);
}

FlowResult FlowLayout::flow(double width) const {
    const std::vector<QSizeF> sizes = idealSizes();
    QWidget* owner = parentWidget();
    // A negative metric is clamped to 0, and a layout without a parent widget uses 0.
    const double rowGap =
        owner ? std::max(0, owner->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, owner))
              : 0;
    // When an explicit spacing is set, computeFlow uses it in place of both the style gaps and
    // rowGap.
    return computeFlow(
        sizes, flowSpacing_, width,
        [this](int previous, int next) { return styleGap(previous, next, Qt::Horizontal); }, rowGap);
}

QSize FlowLayout::measured(double contentWidth) const {
    const QSizeF bounds = flow(contentWidth).bounds;
    const QMargins m = contentsMargins();
    // Rounding up keeps fractional rows from being clipped: bounds 41.2 wide become 42 plus the
    // margins.
    return QSize(static_cast<int>(std::ceil(bounds.width())) + m.left() + m.right(),
                 static_cast<int>(std::ceil(bounds.height())) + m.top() + m.bottom());
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    // The margins are taken off here because measured adds them back.
    return measured(width - m.left() - m.right()).height();
}

QSize FlowLayout::sizeHint() const {
    // At width 10, any item wider than 10 gets a row of its own, so the hint is usually one column
    // as wide as the widest item.
    return measured(unspecifiedWidth);
}

QSize FlowLayout::minimumSize() const {
    // A zero minimum lets the layout shrink; the real height comes from heightForWidth.
    return QSize(0, 0);
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect bounds = rect.marginsRemoved(contentsMargins());
    const FlowResult result = flow(bounds.width());
    QWidget* owner = parentWidget();
    const Qt::Alignment aligned =
        QStyle::visualAlignment(owner ? owner->layoutDirection() : Qt::LeftToRight, flowAlignment_);
    // Top places items at 0, bottom at 1, and anything else centres them within the row's height.
    const double verticalFactor = (aligned & Qt::AlignTop) ? 0.0 : (aligned & Qt::AlignBottom) ? 1.0 : 0.5;
    for (const FlowResult::Row& row : result.rows) {
        const double leftover = bounds.width() - row.frame.width();
        const double shift = (aligned & Qt::AlignLeft)    ? 0.0
                             : (aligned & Qt::AlignRight) ? leftover
                                                          : leftover / 2;
        for (int j = row.begin; j < row.end; ++j) {
            QLayoutItem* item = items_[j];
            // The same size hint that idealSizes measured, so a shorter item is not stretched to
            // the row height.
            const QSize size = item->sizeHint();
            const double x =
                shift + row.frame.x() + row.xOffsets[static_cast<size_t>(j - row.begin)] + bounds.x();
            const double y =
                row.frame.y() + (row.frame.height() - size.height()) * verticalFactor + bounds.y();
            // Positions are rounded to whole pixels only at the end, so the rounding does not
            // build up along a row.
            item->setGeometry(
                QRect(QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))), size));
        }
    }
}

}  // namespace quaystone
