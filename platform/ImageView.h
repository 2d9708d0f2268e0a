#pragma once

#include "ScaledImageCache.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

namespace platform {

// Shows one image scaled to fit its bounds with the aspect ratio kept (the "aspect-fit" content mode).
// A null image shows nothing. The image is kept as given: callers read back exactly what they set.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    QImage image() const { return image_; }
    void setImage(const QImage& image);
    bool hasImage() const { return !image_.isNull(); }

    // Where the image is drawn inside the view; empty without an image or with no room.
    QRectF imageRect() const;

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    ScaledImageCache cache_{this};
};

}  // namespace platform
