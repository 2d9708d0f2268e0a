#pragma once

#include <array>

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace quaystone {

// An indeterminate spinner: eight spokes, the brightest one turning while the widget is visible. The
// eight frames are drawn once per look (size, screen, colours) and a tick paints one: drawing the
// antialiased spokes afresh makes Qt's painter hand its spans to the global thread pool and wait for
// them, and while recognition keeps that pool busy the window would wait with it.
class ActivityIndicator : public QWidget {
    Q_OBJECT
public:
    explicit ActivityIndicator(double scale = 1.0, QWidget* parent = nullptr);

    static constexpr double baseSide = 20;
    int step() const { return step_; }

    // The spokes' colour; the secondary label colour until set.
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    // A disc drawn behind the spokes so they read over any picture; none (transparent) by default.
    QColor backdrop() const { return backdrop_; }
    void setBackdrop(const QColor& backdrop);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // One step's frame, drawn when it is first shown: all eight at once held up the first paint, which
    // comes as a long task starts and the window's thread waits for a core.
    QImage drawFrame(int step, qreal dpr) const;

    QTimer timer_;
    int step_ = 0;
    QColor color_;
    QColor backdrop_ = Qt::transparent;
    std::array<QImage, 8> frames_;  // each empty until shown, and again after a change of look
};

}  // namespace quaystone
