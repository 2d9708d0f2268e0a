#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace platform {

// Decodes images that come from outside (hand-offs, the clipboard's files, picked files) upright and
// within bounds: never more than Qt's allocation limit, never a side above maxSide (refused), and an
// image longer than `fitWithin` is decoded scaled so its longer side is exactly that. No text metadata
// (PNG text and XMP, JPEG comments) comes along: it may hold a place, a name or a date the user never sees.
struct DecodedImage {
    // `stopped`: the caller no longer wanted it; never shown.
    enum class Problem { none, cannotOpen, notAnImage, tooLarge, stopped };

    QImage image;
    QString error;  // why there is no image
    Problem problem = Problem::none;
};

class ImageDecoder {
public:
    static constexpr int maxSide = 30000;
    static constexpr int allocationLimitMiB = 512;

    // Asked between reading the header, decoding and fitting: true stops the decode there. A picture
    // nobody wants any more then costs no pixels, or no fitting.
    using Stop = std::function<bool()>;

    static DecodedImage decodeFile(const QString& path, int fitWithin = 0, const Stop& stop = {});
    static DecodedImage decodeData(const QByteArray& data, int fitWithin = 0, const Stop& stop = {});

    // The same pixels, colour space and resolution, with no text metadata. Writers call it too, so an image
    // that picked up text elsewhere never carries it into a file.
    static QImage withoutText(const QImage& image);
};

}  // namespace platform
