#pragma once

#include "LinearGradient.h"

#include <QWidget>

namespace quaystone {

// Fills the space it is given with one linear gradient.
class GradientView : public QWidget {
    Q_OBJECT
public:
    explicit GradientView(LinearGradient gradient, QWidget* parent = nullptr);

    const LinearGradient& gradient() const { return gradient_; }
    void setGradient(LinearGradient gradient);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LinearGradient gradient_;
};

}  // namespace quaystone
