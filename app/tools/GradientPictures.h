#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace lumaveil {

// The ten background gradients ("gradient1" to "gradient10"), kept as vector pictures in the resources
// and rendered at the size they are shown at, so a wide window gets a smooth gradient rather than an
// enlarged bitmap. They are drawn in 16 bits per channel and brought to 8 bits with an ordered dither,
// which keeps slow gradients free of visible bands.
class GradientPictures {
public:
    static constexpr int longerSide = 2048;  // the pictures' own size on their longer side

    // The named picture at its own size; null when there is no such picture.
    static QImage picture(const QString& name);
    // The named picture stretched to `pixelSize`; null when there is none or the size is empty.
    static QImage picture(const QString& name, const QSize& pixelSize);
    static bool exists(const QString& name);
};

}  // namespace lumaveil
