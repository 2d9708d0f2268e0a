#pragma once

#include <QImage>
#include <QSizeF>
#include <QUrl>

#include <optional>

namespace quaystone {

// A memory-saving picture of an image file: decoded at reduced size so that its longer side is at most
// the larger target side times the screen scale, never enlarged, orientation applied, at scale 1.
// Nothing for a file that is no image, or whose full decode would pass Qt's allocation limit.
// The scale is the primary screen's unless given. shouldCacheImmediately changes nothing here: the
// picture is always decoded before it is returned.
std::optional<QImage> downsampledImage(const QUrl& fileUrl, QSizeF targetSize, bool shouldCacheImmediately,
                                       std::optional<qreal> screenScale = std::nullopt);

// The image's size (in points) scaled by the smaller of the two ratios, so it fits the bounds. A zero
// image size is not guarded and gives non-finite values.
QSizeF aspectFitSize(QSizeF imageSize, QSizeF bounds);
QSizeF aspectFitSize(const QImage& image, QSizeF bounds);

}  // namespace quaystone
