#pragma once

#include "editor/Options.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>

namespace lumaveil {

// Where everything of a drawn device lies on a canvas of height H. Every size is a fixed fraction of the
// body, so a device looks the same at any height:
//   bodyH = 0.88 H, bodyW = bodyH x (6/13 for the modern phones, 0.5625 classic, 0.75 tablet),
//   canvas width = 1.18 bodyW, the body centred; the screen is the body less its bezels.
// "Grey x" below is the grey round(255 x).
class DeviceFrameGeometry {
public:
    enum class Kind { modernPhone, classicPhone, tablet };

    static constexpr int shadowAlpha255 = 89;  // black at 0.35

    DeviceFrameGeometry(DeviceFrameOption option, double canvasHeight);

    static Kind kindOf(DeviceFrameOption option);

    double canvasWidth() const { return 1.18 * bodyW_; }
    double canvasHeight() const { return h_; }
    // A buffer can't be 1150.2 pixels wide: the canvas takes whole pixels, rounded up.
    QSize pixelSize() const;

    QRectF body() const { return body_; }
    QRectF screen() const { return screen_; }
    QPainterPath bodyPath() const;
    QPainterPath screenPath() const;
    QColor outlineColour() const;
    double outlineWidth() const;  // max(0.006 bodyW, 1.5), centred on the body's edge

    // The shadow under the body: moved down by 0.02 bodyH, blurred by 0.08 bodyW (sigma half of that).
    QPointF shadowOffset() const { return {0, 0.02 * body_.height()}; }
    double shadowBlur() const { return 0.08 * body_.width(); }

    // Where an image of `imageSize` is drawn so that it covers the screen without being stretched: as high as
    // the screen and centred across when it is wider than the screen, else as wide and centred up and down.
    // A height of 1 or less counts as 1, so an empty image never divides by zero.
    QRectF coverRect(const QSizeF& imageSize) const;

    // The island and home indicator (modern phones), the home ring and camera dot (classic), the camera dot
    // (tablet), drawn over the screen.
    struct Detail {
        QPainterPath path;
        QColor colour;
        bool ring = false;  // stroked, not filled
        double lineWidth = 0;
    };
    QList<Detail> details() const;

private:
    DeviceFrameOption option_;
    Kind kind_;
    double h_;
    double bodyW_;
    QRectF body_;
    QRectF screen_;
};

}  // namespace lumaveil
