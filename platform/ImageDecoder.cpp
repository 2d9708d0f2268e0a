#include "ImageDecoder.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

DecodedImage decode(QImageReader& reader, int fitWithin) {
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(ImageDecoder::allocationLimitMiB);
    QSize size = reader.size();
    if (size.isValid()) {
        // An EXIF rotation swaps the sides of the stored size.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
        if (size.width() > ImageDecoder::maxSide || size.height() > ImageDecoder::maxSide)
            return {{}, QStringLiteral("image is too large (%1 x %2)").arg(size.width()).arg(size.height())};
        const int longer = std::max(size.width(), size.height());
        if (fitWithin > 0 && longer > fitWithin) {
            const double r = double(fitWithin) / longer;
            QSize scaled = size.width() >= size.height()
                               ? QSize(fitWithin, std::max(1, int(std::floor(r * size.height()))))
                               : QSize(std::max(1, int(std::floor(r * size.width()))), fitWithin);
            // Scaling happens before the EXIF rotation is applied: ask in stored orientation.
            if (reader.transformation() & QImageIOHandler::TransformationRotate90) scaled.transpose();
            reader.setScaledSize(scaled);
        }
    }
    QImage image = reader.read();
    if (image.isNull()) return {{}, reader.errorString()};
    image.setDevicePixelRatio(1.0);
    return {image, {}};
}

}  // namespace

DecodedImage ImageDecoder::decodeFile(const QString& path, int fitWithin) {
    QImageReader reader(path);
    return decode(reader, fitWithin);
}

DecodedImage ImageDecoder::decodeData(const QByteArray& data, int fitWithin) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return decode(reader, fitWithin);
}

}  // namespace platform
