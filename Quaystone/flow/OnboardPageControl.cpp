/*
 * Draws the page dots and maps a click to a page index. The current page is read through the
 * closure at each paint, so the dots show the owner's state as of the last repaint.
 */
#include "OnboardPageControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace quaystone {

V0OnboardView::PageControl::PageControl(int numberOfPages, std::function<qint64()> currentPage,
                                        std::function<void(qint64)> setCurrentPage, QWidget* parent)
    : QWidget(parent),
      numberOfPages_(numberOfPages),
      currentPage_(std::move(currentPage)),
      setCurrentPage_(std::move(setCurrentPage)) {
    setObjectName(QStringLiteral("pageControl"));
    setFixedSize(sizeHint());
}

QSize V0OnboardView::PageControl::sizeHint() const {
    // Three pages give 3·8 + 2·8 = 40, plus 8 on each side, for a 56 by 24 frame; zero pages give
    // 16 by 16.
    const int width = numberOfPages_ > 0 ? numberOfPages_ * dotSide + (numberOfPages_ - 1) * spacing : 0;
    return {width + 2 * spacing, dotSide + 2 * spacing};
}

QRect V0OnboardView::PageControl::dotRect(int index) const {
    // Dot i starts at x = 8 + 16i, so three pages put their dots at 8, 24 and 40.
    return {spacing + index * (dotSide + spacing), spacing, dotSide, dotSide};
}

QColor V0OnboardView::PageControl::dotColor(int index) const {
    return index == currentPage_() ? palette().color(QPalette::Highlight) : QColor(Qt::white);
}

int V0OnboardView::PageControl::dotAt(QPoint point) const {
    // Each dot takes clicks over its share of the row, gaps included, so a small target is still hit.
    for (int i = 0; i < numberOfPages_; ++i)
        if (dotRect(i).adjusted(-spacing / 2, -spacing, spacing / 2, spacing).contains(point)) return i;
    return -1;
}

void V0OnboardView::PageControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < numberOfPages_; ++i) {
        p.setBrush(dotColor(i));
        p.drawEllipse(dotRect(i));
    }
}

void V0OnboardView::PageControl::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void V0OnboardView::PageControl::mouseReleaseEvent(QMouseEvent* event) {
    const int index = dotAt(event->position().toPoint());
    // Clicks beyond the strips, such as in the outer 4 points, select nothing.
    if (index >= 0) setCurrentPage_(index);
}

}  // namespace quaystone
