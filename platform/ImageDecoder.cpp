#include "ImageDecoder.h"

#include "RegularFile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {
namespace {

// Qt weighs a picture by the pixels of the format it decodes to: a 16-bit PNG takes 8 bytes a pixel.
// Four (32-bit colour) when the header doesn't say.
int bytesPerPixel(QImage::Format format) {
    const int bits = format == QImage::Format_Invalid ? 0 : QImage::toPixelFormat(format).bitsPerPixel();
    return std::max(4, (bits + 7) / 8);
}

bool overAllocationLimit(const QSize& size, QImage::Format format) {
    return size.isValid() && qint64(size.width()) * size.height() * bytesPerPixel(format) >
                                 qint64(ImageDecoder::allocationLimitMiB) << 20;
}

// Why a read gave nothing, in the terms the user is told: a format nobody reads, or pixels beyond the
// allocation limit (the reader says only that it failed), or else a damaged file. A format that can't
// decode scaled (PNG) decodes whole and scales after, so the whole size counts even when a scaled size
// was asked for.
DecodedImage::Problem problemOf(const QImageReader& reader, const QSize& size, QImage::Format format) {
    if (reader.error() == QImageReader::UnsupportedFormatError) return DecodedImage::Problem::notAnImage;
    if (overAllocationLimit(size, format) || overAllocationLimit(reader.scaledSize(), format))
        return DecodedImage::Problem::tooLarge;
    return DecodedImage::Problem::cannotOpen;
}

DecodedImage stopped() {
    return {{}, QStringLiteral("no longer wanted"), DecodedImage::Problem::stopped};
}

DecodedImage decode(QImageReader& reader, int fitWithin, const ImageDecoder::Stop& stop) {
    const auto wanted = [&stop] { return !stop || !stop(); };
    if (!wanted()) return stopped();
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(ImageDecoder::allocationLimitMiB);
    QSize size = reader.size();
    QSize fitAfter;
    // Asked before the read: a reader that failed no longer says.
    const QImage::Format format = reader.imageFormat();
    if (size.isValid()) {
        // An EXIF rotation swaps the sides of the stored size.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
        if (size.width() > ImageDecoder::maxSide || size.height() > ImageDecoder::maxSide)
            return {{}, QStringLiteral("image is too large (%1 x %2)").arg(size.width()).arg(size.height()),
                    DecodedImage::Problem::tooLarge};
        const int longer = std::max(size.width(), size.height());
        if (fitWithin > 0 && longer > fitWithin) {
            // In whole numbers: a ratio in floating point lands a square's second side one pixel short.
            auto shorter = [&](int side) { return std::max(1, int(qint64(fitWithin) * side / longer)); };
            const QSize upright = size.width() >= size.height() ? QSize(fitWithin, shorter(size.height()))
                                                                : QSize(shorter(size.width()), fitWithin);
            if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
                // Decoded small. Scaling happens before the EXIF rotation is applied: ask in stored
                // orientation.
                QSize scaled = upright;
                if (reader.transformation() & QImageIOHandler::TransformationRotate90) scaled.transpose();
                reader.setScaledSize(scaled);
            } else {
                fitAfter = upright;  // decoded whole, fitted here once it is still wanted
            }
        }
    }
    if (!wanted()) return stopped();  // the header read, no pixels yet
    QImage image = ImageDecoder::withoutText(reader.read());
    if (image.isNull()) return {{}, reader.errorString(), problemOf(reader, size, format)};
    if (!wanted()) return stopped();
    if (fitAfter.isValid()) image = image.scaled(fitAfter, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(1.0);
    return {image, {}};
}

}  // namespace

DecodedImage ImageDecoder::decodeFile(const QString& path, int fitWithin, const Stop& stop) {
    QString error;
    const std::unique_ptr<QFile> file = RegularFile::openForReading(path, &error);
    if (!file) return {{}, error, DecodedImage::Problem::cannotOpen};
    QImageReader reader(file.get());
    return decode(reader, fitWithin, stop);
}

DecodedImage ImageDecoder::decodeData(const QByteArray& data, int fitWithin, const Stop& stop) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return decode(reader, fitWithin, stop);
}

QImage ImageDecoder::withoutText(const QImage& image) {
    if (image.isNull() || image.textKeys().isEmpty()) return image;
    // copy() and the conversions carry the text along; a header over the same bits has none to carry.
    const QImage bare(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    QImage out = bare.copy();
    if (out.isNull()) return {};
    out.setColorTable(image.colorTable());
    out.setColorSpace(image.colorSpace());
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    out.setDevicePixelRatio(image.devicePixelRatio());
    out.setOffset(image.offset());
    return out;
}

}  // namespace platform
