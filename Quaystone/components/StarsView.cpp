/*
 * Draws a row of total_ outline stars centred in the widget. It then paints the same row with
 * filled stars, clipped to a width proportional to value_, so fractional ratings show partly
 * filled stars. The size hint follows from the star side and spacing.
 */
#include "StarsView.h"

#include "Symbols.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quaystone {

StarsView::StarsView(double value, int total, std::optional<double> spacing, QWidget* parent)
    : QWidget(parent), value_(value), total_(total), spacing_(spacing.value_or(defaultSpacing)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StarsView::setValue(double value) {
    value_ = value;
    update();
}

void StarsView::setStarSide(double side) {
    starSide_ = side;
    // The star side changes sizeHint, so the layout has to be told.
    updateGeometry();
    update();
}

double StarsView::rowWidth(int total, double starSide, double spacing) {
    if (total <= 0) return 0;
    // Example: 5 stars of side 16 with spacing 4 give 5 * 16 + 4 * 4 = 96.
    return total * starSide + (total - 1) * spacing;
}

double StarsView::fillWidth(double value, int total, double rowWidth) {
    // A NaN value, or a width that is not positive, fills nothing. The negated comparison also
    // catches a NaN width.
    if (total <= 0 || !(rowWidth > 0) || std::isnan(value)) return 0;
    // Example: 3.5 of 5 on a 96-wide row fills 3.5 * 96 / 5 = 67.2. The gaps count in that width,
    // and values outside 0 to total are clamped to the ends of the row.
    return std::clamp(value * rowWidth / static_cast<double>(total), 0.0, rowWidth);
}

QRectF StarsView::rowRect() const {
    const double w = rowWidth(total_, starSide_, spacing_);
    QRectF row(0, 0, w, starSide_);
    row.moveCenter(QRectF(rect()).center());
    return row;
}

QSize StarsView::sizeHint() const {
    return {static_cast<int>(std::ceil(rowWidth(total_, starSide_, spacing_))),
            static_cast<int>(std::ceil(starSide_))};
}

void StarsView::paintRow(QPainter& painter, const QRectF& row, const QString& symbol) const {
    const QColor color = palette().color(QPalette::WindowText);
    for (int i = 0; i < total_; ++i) {
        const QRectF star(row.left() + i * (starSide_ + spacing_), row.top(), starSide_, starSide_);
        Symbols::paint(painter, star, symbol, color);
    }
}

void StarsView::paintEvent(QPaintEvent*) {
    if (total_ <= 0) return;
    QPainter p(this);
    const QRectF row = rowRect();
    paintRow(p, row, QStringLiteral("star"));
    const double filled = fillWidth(value_, total_, row.width());
    if (filled <= 0) return;
    p.setClipRect(QRectF(row.left(), row.top(), filled, row.height()));
    paintRow(p, row, QStringLiteral("star.fill"));
}

}  // namespace quaystone
