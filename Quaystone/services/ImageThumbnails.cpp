/*
 * Decodes local image files at reduced size: the size is read from the file's header first, and
 * QImageReader is asked to scale while decoding, so a large image is never held at full size. The
 * pixel bound is the target's longer side times the screen scale. aspectFitSize works out the size
 * that fits given bounds.
 */
#include "ImageThumbnails.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

#include <algorithm>

namespace quaystone {

namespace {
qreal primaryScreenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// What a full decode would take, in the units of Qt's allocation limit (MiB, 4 bytes a pixel).
bool fitsAllocationLimit(QSize size) {
    const int limitMiB = QImageReader::allocationLimit();
    // Qt treats a limit of zero or less as no limit.
    if (limitMiB <= 0) return true;
    const double bytes = double(size.width()) * double(size.height()) * 4.0;
    // At 4 bytes a pixel, 10000×10000 needs about 381 MiB and is refused under a 256 MiB limit.
    return bytes <= double(limitMiB) * 1024.0 * 1024.0;
}
}  // namespace

std::optional<QImage> downsampledImage(const QUrl& fileUrl, QSizeF targetSize, bool shouldCacheImmediately,
                                       std::optional<qreal> screenScale) {
    Q_UNUSED(shouldCacheImmediately);
    if (!fileUrl.isLocalFile()) return std::nullopt;
    QImageReader reader(fileUrl.toLocalFile());
    // Applies the orientation stored in the file, so portrait photos come out upright.
    reader.setAutoTransform(true);
    // Read from the header before any pixels are decoded.
    const QSize full = reader.size();
    if (!reader.canRead() || !full.isValid() || full.isEmpty() || !fitsAllocationLimit(full))
        return std::nullopt;

    const qreal maxPixelSize =
        std::max(targetSize.width(), targetSize.height()) * screenScale.value_or(primaryScreenScale());
    // Scales only when the image is larger: a 100×80 target at scale 2 gives 200, so a 4000×3000
    // image decodes at 200×150; a bound below 1 leaves the full size.
    if (maxPixelSize >= 1 && std::max(full.width(), full.height()) > maxPixelSize) {
        const int side = int(maxPixelSize);  // below the image's own side, so in range
        const QSize bound{side, side};
        // The 1×1 floor keeps a very thin image decodable: 10000×5 into 200 rounds to 200×0 and
        // becomes 200×1.
        reader.setScaledSize(full.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // Pixels and points are made equal whatever scale the bound used.
    image.setDevicePixelRatio(1.0);
    return image;
}

QSizeF aspectFitSize(QSizeF imageSize, QSizeF bounds) {
    // The smaller ratio wins: 400×200 in 100×100 gives factor 0.25 and 100×50.
    const qreal factor = std::min(bounds.width() / imageSize.width(), bounds.height() / imageSize.height());
    return QSizeF(imageSize.width() * factor, imageSize.height() * factor);
}

QSizeF aspectFitSize(const QImage& image, QSizeF bounds) {
    // Uses the device-independent size, the pixel size divided by the image's device pixel ratio.
    return aspectFitSize(image.deviceIndependentSize(), bounds);
}

}  // namespace quaystone
