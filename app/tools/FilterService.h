#pragma once

#include "editor/Options.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>

#include <optional>

namespace lumaveil {

// Static image operations with no state: the photo filter of each FilterOption, and the device-frame
// mock-ups with their thumbnails. The filter tool and the filter tiles both go through filterTable(), so a
// tile always previews exactly what its tap applies.
class FilterService {
public:
    FilterService() = delete;

    static constexpr double gaussianRadius = 20;  // pixels of the image filtered
    static constexpr double sepiaIntensity = 0.5;
    static constexpr double hexagonScale = 20;  // pixels across the flats
    // The hexagon grid is anchored 150 pixels in from the left and from the bottom, the corner the usual
    // y-up image space starts from, so photos of any height share the anchor.
    static constexpr double hexagonAnchor = 150;
    static QPointF hexagonCenter(const QImage& source);
    static constexpr double tileSourceHeight = 120;

    // The one filter table: the option's filter over `source`, or a null image when it yields nothing.
    // `original` yields the source unchanged. Sizes are in pixels; the result has scale 1.
    using Table = QImage (*)(const QImage& source, FilterOption option);
    static QImage filterTable(const QImage& source, FilterOption option);
    // Replaces the table (a measured look, or a failing one in tests); nullptr restores ours. Main thread,
    // with no preview running.
    static void setFilterTable(Table table);

    // The tool's filter: nothing for `original` or when the table yields nothing; otherwise the result at
    // scale 1. The Gaussian result is larger than the source by the blur's reach on every side.
    static std::optional<QImage> filteredImage(const QImage& image, FilterOption option);

    // A tile's thumbnail: `currentImage` reduced to at most tileSourceHeight pixels high, through the same
    // table, at the reduced image's scale; for `original` the reduced image itself. The Gaussian tile
    // shows the blur as it looks on the whole photo: its radius reduced with the picture, cut back to the
    // picture's size. Nothing when there is no image or the filter yields nothing, so the tile keeps what
    // it shows. Main thread only.
    static std::optional<QImage> tileThumbnail(const QImage& currentImage, FilterOption option);

    // The photo in a drawn device on a transparent canvas `canvasHeight` pixels high (scale 1), with a soft
    // shadow under the body. The canvas is 1.18 x the body's width wide, rounded up to whole pixels.
    static QImage renderDeviceFrame(const QImage& image, DeviceFrameOption option, double canvasHeight);
    // The device around a plain light-grey screen, `width` x `height` points at `scale` (the screen's scale
    // when 0), scaled to the full height and centred, so a wide device loses its sides.
    static QImage frameThumbnail(DeviceFrameOption option, double width, double height, qreal scale = 0);
    // An opaque image of `size` pixels filled with `colour`.
    static QImage solidImage(const QColor& colour, QSize size);
};

}  // namespace lumaveil
