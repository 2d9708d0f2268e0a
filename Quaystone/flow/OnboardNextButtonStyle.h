#pragma once

#include "OnboardPreviousButtonStyle.h"

namespace quaystone {

// The next button: white "arrow.right", or "paperplane" on the last page, on an accent circle.
class V0OnboardView::NextButtonStyle : public V0OnboardView::PreviousButtonStyle {
public:
    explicit NextButtonStyle(QWidget* parent = nullptr) : PreviousButtonStyle(parent) {}

    bool isLast() const { return isLast_; }
    void setLast(bool isLast);
    QString symbolName() const override;

protected:
    QColor symbolColor() const override;
    QColor circleColor() const override;

private:
    bool isLast_ = false;
};

}  // namespace quaystone
