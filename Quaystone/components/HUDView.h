#pragma once

#include <QSizeF>
#include <QWidget>

namespace quaystone {

class ActivityIndicator;

// A rounded panel (radius 16) of the given size with a spinner, 1.5 times its size, in the centre.
// Widgets cannot blur what lies behind them, so the material is a translucent tint.
class HUDView : public QWidget {
    Q_OBJECT
public:
    explicit HUDView(QSizeF size, QWidget* parent = nullptr);

    ActivityIndicator* indicator() const { return indicator_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ActivityIndicator* indicator_;
};

}  // namespace quaystone
