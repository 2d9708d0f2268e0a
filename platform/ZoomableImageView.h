#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QScrollArea>
#include <QSizeF>

#include <functional>

namespace platform {

class ZoomedImageCanvas;

// An image view inside a zooming scroll view. The image view has a fixed unzoomed size (the tools size
// it from the editor height) and shows its image aspect-fit; zoom runs from 1 to 3. Taps and double taps
// are reported in the image view's own, unzoomed coordinates, whatever the zoom.
//
// A single click is reported at once on release (a markup should not wait for a possible second
// click); the second click of a double click is reported only as the double tap.
class ZoomableImageView : public QScrollArea {
    Q_OBJECT
public:
    static constexpr double minimumZoomScale = 1.0;
    static constexpr double maximumZoomScale = 3.0;

    explicit ZoomableImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    QImage image() const { return image_; }

    void setImageViewSize(const QSizeF& size);
    QSizeF imageViewSize() const { return imageViewSize_; }

    double zoomScale() const { return zoom_; }
    // Zooms keeping `anchor` (unzoomed image-view coordinates) under the same place of the viewport.
    void setZoomScale(double scale, QPointF anchor = QPointF(-1, -1));
    // Back to the minimum when zoomed; otherwise as far in as allowed, centred on `point`.
    void toggleZoom(QPointF point);

    // The widget that plays the image view (for grabbing and event tests).
    QWidget* imageViewWidget() const;

    // Where the pointer shows a pointing hand: `active` is asked with unzoomed image-view coordinates
    // as the pointer moves; an empty function keeps the arrow.
    void setActiveAt(std::function<bool(QPointF)> active) { activeAt_ = std::move(active); }

signals:
    void tapped(QPointF point);
    void doubleTapped(QPointF point);

private:
    friend class ZoomedImageCanvas;
    void layoutCanvas();

    ZoomedImageCanvas* canvas_;
    QImage image_;
    QSizeF imageViewSize_;
    std::function<bool(QPointF)> activeAt_;
    double zoom_ = minimumZoomScale;
};

}  // namespace platform
