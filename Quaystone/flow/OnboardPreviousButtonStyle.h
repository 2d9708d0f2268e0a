#pragma once

#include "V0OnboardView.h"

#include <QAbstractButton>

namespace quaystone {

// The back button: "arrow.left" in the accent colour on a separator-coloured circle, shrunk to 0.9
// while pressed; the whole frame takes clicks.
class V0OnboardView::PreviousButtonStyle : public QAbstractButton {
public:
    explicit PreviousButtonStyle(QWidget* parent = nullptr);

    virtual QString symbolName() const { return QStringLiteral("arrow.left"); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual QColor symbolColor() const;
    virtual QColor circleColor() const;
};

}  // namespace quaystone
