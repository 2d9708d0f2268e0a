#pragma once

#include "V0OnboardView.h"

#include <functional>

namespace quaystone {

// One 8-point dot per page, the current one in the accent colour and the rest white. A click on a
// dot selects its page directly.
class V0OnboardView::PageControl : public QWidget {
public:
    static constexpr int dotSide = 8;
    static constexpr int spacing = 8;

    PageControl(int numberOfPages, std::function<qint64()> currentPage,
                std::function<void(qint64)> setCurrentPage, QWidget* parent = nullptr);

    int numberOfPages() const { return numberOfPages_; }
    QRect dotRect(int index) const;
    QColor dotColor(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int dotAt(QPoint point) const;

    int numberOfPages_;
    std::function<qint64()> currentPage_;
    std::function<void(qint64)> setCurrentPage_;
};

}  // namespace quaystone
