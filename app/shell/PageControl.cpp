/*
 * Draws a row of page dots with half a spacing of margin at each end. Paint asks the currentPage
 * binding for the current page each time. Clicks are taken on press and resolved on release: dotAt
 * maps the point to a page, which is passed to the setCurrentPage binding.
 */
#include "PageControl.h"

#include "components/Color.h"
#include "editor/Haptics.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumaveil {

PageControl::PageControl(int numberOfPages, std::function<int()> currentPage,
                         std::function<void(int)> setCurrentPage, QWidget* parent)
    : QWidget(parent),
      numberOfPages_(qMax(0, numberOfPages)),
      currentPage_(std::move(currentPage)),
      setCurrentPage_(std::move(setCurrentPage)) {
    // Fixing the size to the hint keeps the drawn dots and their click columns in line.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

QSize PageControl::sizeHint() const {
    // Example: 8 pages give 8×8 + 7×8 = 120, plus 8 of margin, so the control is 128 by 24.
    const int width = numberOfPages_ == 0 ? 0 : numberOfPages_ * dotSide + (numberOfPages_ - 1) * spacing;
    return {width + spacing, hitHeight};
}

QRect PageControl::dotRect(int index) const {
    // Dot i starts at 4 + 16·i and is centred vertically.
    const int left = spacing / 2 + index * (dotSide + spacing);
    return {left, (height() - dotSide) / 2, dotSide, dotSide};
}

int PageControl::dotAt(QPoint point) const {
    if (point.y() < 0 || point.y() >= height() || point.x() < 0) return -1;
    // Each dot owns a 16-wide column with half a gap on either side. x from 0 to 15 is dot 0; past
    // the last column gives −1.
    const int index = point.x() / (dotSide + spacing);
    return index < numberOfPages_ ? index : -1;
}

QColor PageControl::dotColor(bool current) {
    return current ? quaystone::Color::systemYellow().toQColor() : QColor(Qt::white);
}

void PageControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int current = currentPage();
    for (int i = 0; i < numberOfPages_; ++i) {
        painter.setBrush(dotColor(i == current));
        painter.drawEllipse(QRectF(dotRect(i)));
    }
}

void PageControl::mousePressEvent(QMouseEvent* event) {
    // Taken here so a press on the dots never starts a page drag in the onboarding around them.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void PageControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int index = dotAt(event->position().toPoint());
    if (index < 0) return;
    Haptics::shared().impact(platform::ImpactStyle::Light);
    // With no binding, a click plays the haptic only.
    if (setCurrentPage_) setCurrentPage_(index);
}

}  // namespace lumaveil
