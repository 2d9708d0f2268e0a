#pragma once

#include "Color.h"

#include <QImage>
#include <QSize>
#include <QUrl>

#include <optional>

class QWidget;

namespace quaystone {

class ImageExtensions {
public:
    ImageExtensions() = delete;

    // A size filled completely with the colour.
    static QImage solidImage(const Color& color, QSize size);
    // The image read from a local file, or nothing.
    static std::optional<QImage> fromFileUrl(const QUrl& url);
    // The aspect-preserving size that touches the box: small images grow too. Nothing for an empty
    // image or box, or a factor that is not finite.
    static std::optional<QSizeF> scaledToFitSize(QSizeF image, double maxWidth, double maxHeight);
    // The image redrawn at that size; an empty image or box gives the image back unchanged.
    static QImage scaledToFit(const QImage& image, double maxWidth, double maxHeight);
    // The widget as it is shown, at its current size.
    static QImage snapshotImage(QWidget* view);
    // Any widget at its preferred size, on a transparent background, without showing it.
    static QImage snapshot(QWidget* view);
};

}  // namespace quaystone
