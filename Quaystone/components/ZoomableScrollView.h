#pragma once

#include "Binding.h"
#include "ZoomState.h"

#include <QGraphicsView>
#include <QPointer>

#include <functional>

class QGestureEvent;
class QGraphicsProxyWidget;

namespace quaystone {

// Any widget, zoomable from 1 to 20 times by pinch or Ctrl+wheel: the widget sits in a graphics proxy
// the size of the viewport, and the view's transform scales it. When a zoom ends the binding learns
// whether the scale is other than 1; a content swap keeps the scale.
class ZoomableScrollView : public QGraphicsView {
    Q_OBJECT
public:
    using Content = std::function<QWidget*()>;

    // The content is built once, here.
    ZoomableScrollView(Binding<bool> isZoomed, const Content& content, QWidget* parent = nullptr);

    double zoomScale() const { return zoom_.scale(); }
    QWidget* content() const;
    // Replaces the shown widget (the old one is deleted), keeping zoom and scroll position.
    void setContent(QWidget* content);

    // One whole zoom by a factor about a viewport point, as a Ctrl+wheel step does.
    void zoomBy(double factor, QPoint anchor);

    // Wheel steps of 120 (one notch) zoom by this much.
    static constexpr double notchFactor = 1.25;

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyScale(double scale, QPoint anchor);
    void endZoom(QPoint anchor);
    bool pinch(QGestureEvent* event);
    void fitProxy();

    Binding<bool> isZoomed_;
    ZoomState zoom_;
    QGraphicsProxyWidget* proxy_;
};

}  // namespace quaystone
