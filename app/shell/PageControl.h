#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace lumaveil {

// The onboarding's page dots: one 8-point circle per page, the current one in the system yellow and the
// others white. A click on a dot plays a light haptic and selects its page through the binding.
class PageControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int dotSide = 8;
    static constexpr int spacing = 8;
    // A dot is small for a mouse: each one takes clicks over its whole column and this height.
    static constexpr int hitHeight = 24;

    PageControl(int numberOfPages, std::function<int()> currentPage, std::function<void(int)> setCurrentPage,
                QWidget* parent = nullptr);

    int numberOfPages() const { return numberOfPages_; }
    int currentPage() const { return currentPage_(); }
    QRect dotRect(int index) const;
    // Which dot takes a click at this point; -1 for none.
    int dotAt(QPoint point) const;
    static QColor dotColor(bool current);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int numberOfPages_;
    std::function<int()> currentPage_;
    std::function<void(int)> setCurrentPage_;
};

}  // namespace lumaveil
