#pragma once

#include "Color.h"
#include "Image.h"

#include <QWidget>

namespace quaystone {

// A size × size square: a top-to-bottom gradient from a lighter version of the colour to the colour,
// the image in white inset by a fifth of the side, clipped to a continuous radius of 8.
class IconTile : public QWidget {
    Q_OBJECT
public:
    IconTile(Color color, Image image, double size, QWidget* parent = nullptr);

    Color color() const { return color_; }
    double side() const { return side_; }
    // Where the image is drawn, in widget coordinates.
    QRectF imageRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color color_;
    Image image_;
    double side_;
};

IconTile* iconTile(const Color& color, const Image& image, double size, QWidget* parent = nullptr);

}  // namespace quaystone
