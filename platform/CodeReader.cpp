#include "CodeReader.h"

#include "Grayscale.h"

#define ZX_USE_UTF8 1  // text as UTF-8 std::string
#include <ZXing/ReadBarcode.h>

#include <opencv2/imgproc.hpp>

#include <QDeadlineTimer>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace platform {
namespace {

using ZXing::BarcodeFormat;
using ZXing::BarcodeFormats;
using Kind = MachineReadableCode::Kind;

// The reader is made for camera frames: its Data Matrix and Aztec detectors look outwards from the middle
// of the picture. A screenshot puts codes anywhere, so each inky, roughly square patch is also read
// from a crop centred on it. Linear codes are read one at a time (the reader's own search for several
// in one picture trips an assertion in the packaged build) and each is blanked before the next read.
constexpr int maxLinearCodes = 24;
// Each crop is one more call of the reader: a picture of many inky squares gets the biggest few.
constexpr int maxPatches = 64;
constexpr int minPatchSide = 12;
// The most of the picture one matrix read sees. The QR detector tries every three finders it sees
// together, so a picture tiled with codes costs the cube of their number in a single call; a tile keeps
// that number small. Tiles overlap by a quarter, so a code up to that size lies whole in one of them.
constexpr int tileSide = 1024;
constexpr int tileOverlap = tileSide / 4;

const BarcodeFormats matrixFormats =
    BarcodeFormats(BarcodeFormat::QRCode) | BarcodeFormat::MicroQRCode | BarcodeFormat::DataMatrix |
    BarcodeFormat::Aztec | BarcodeFormat::PDF417;
const BarcodeFormats centredFormats =
    BarcodeFormats(BarcodeFormat::DataMatrix) | BarcodeFormat::Aztec | BarcodeFormat::MicroQRCode;

std::optional<Kind> kindOf(BarcodeFormat format) {
    switch (format) {
        case BarcodeFormat::QRCode: return Kind::qrCode;
        case BarcodeFormat::MicroQRCode: return Kind::microQrCode;
        case BarcodeFormat::DataMatrix: return Kind::dataMatrix;
        case BarcodeFormat::Aztec: return Kind::aztec;
        case BarcodeFormat::PDF417: return Kind::pdf417;
        case BarcodeFormat::EAN13: return Kind::ean13;
        case BarcodeFormat::EAN8: return Kind::ean8;
        case BarcodeFormat::UPCA: return Kind::upcA;
        case BarcodeFormat::UPCE: return Kind::upcE;
        case BarcodeFormat::Code128: return Kind::code128;
        case BarcodeFormat::Code39: return Kind::code39;
        case BarcodeFormat::Code93: return Kind::code93;
        case BarcodeFormat::Codabar: return Kind::codabar;
        case BarcodeFormat::ITF: return Kind::itf;
        case BarcodeFormat::DataBar: return Kind::dataBar;
        case BarcodeFormat::DataBarExpanded: return Kind::dataBarExpanded;
        default: return std::nullopt;
    }
}

ZXing::DecodeHints hints(BarcodeFormats formats, int maxSymbols) {
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setReturnErrors(false);  // a code read with errors is no code
    hints.setMaxNumberOfSymbols(uint8_t(maxSymbols));
    return hints;
}

// One picture's reading: what it found so far, and whether there is time and reason to go on.
class Reading {
public:
    Reading(std::chrono::milliseconds budget, CodeReader::StillWanted stillWanted)
        : deadline_(budget.count()), stillWanted_(std::move(stillWanted)) {}

    // Once false, false for good without asking again.
    bool goOn() {
        stopped_ = stopped_ || deadline_.hasExpired() || (stillWanted_ && !stillWanted_());
        return !stopped_;
    }

    std::vector<MachineReadableCode> codes;

private:
    QDeadlineTimer deadline_;
    CodeReader::StillWanted stillWanted_;
    bool stopped_ = false;
};

ZXing::ImageView view(const QImage& gray, QRect part) {
    return {gray.constScanLine(part.top()) + part.left(), part.width(), part.height(),
            ZXing::ImageFormat::Lum, int(gray.bytesPerLine())};
}

ZXing::ImageView view(const QImage& gray) {
    return view(gray, gray.rect());
}

// Starts of tiles along a side of `length`, the last one flush with its end.
std::vector<int> tileStarts(int length) {
    std::vector<int> starts;
    for (int at = 0; at + tileSide < length; at += tileSide - tileOverlap) starts.push_back(at);
    starts.push_back(std::max(0, length - tileSide));
    return starts;
}

std::vector<QRect> tiles(QRect area) {
    std::vector<QRect> found;
    for (int y : tileStarts(area.height()))
        for (int x : tileStarts(area.width())) found.emplace_back(x, y, tileSide, tileSide);
    for (QRect& tile : found) tile = tile.intersected(area);
    return found;
}

QRect boundsOf(const ZXing::Position& position) {
    QPolygon polygon;
    for (int i = 0; i < 4; ++i) polygon << QPoint(position[i].x, position[i].y);
    return polygon.boundingRect();
}

// `factor` undoes the scaling of a picture read smaller, `offset` the place of a part read alone.
std::optional<MachineReadableCode> codeOf(const ZXing::Result& result, QPoint offset, double factor = 1.0) {
    const std::optional<Kind> kind = kindOf(result.format());
    if (!result.isValid() || !kind) return std::nullopt;
    MachineReadableCode code{*kind, QString::fromStdString(result.text()), {}};
    const ZXing::Position& position = result.position();
    for (int i = 0; i < 4; ++i)
        code.corners << QPointF(position[i].x * factor + offset.x(), position[i].y * factor + offset.y());
    return code;
}

// One code seen twice (the whole picture and a crop, or two crops) is kept once.
void add(std::vector<MachineReadableCode>& codes, MachineReadableCode code) {
    const QRectF area = code.corners.boundingRect().adjusted(-2, -2, 2, 2);
    for (const MachineReadableCode& known : codes)
        if (known.kind == code.kind && known.content == code.content && known.corners.boundingRect().intersects(area))
            return;
    codes.push_back(std::move(code));
}

void readMatrixCodes(const QImage& gray, Reading& reading) {
    if (!reading.goOn()) return;
    const ZXing::DecodeHints all = hints(matrixFormats, 255);
    if (gray.width() <= tileSide && gray.height() <= tileSide) {
        for (const ZXing::Result& result : ZXing::ReadBarcodes(view(gray), all))
            if (auto code = codeOf(result, {})) add(reading.codes, std::move(*code));
        return;
    }
    for (const QRect& tile : tiles(gray.rect())) {
        if (!reading.goOn()) return;
        for (const ZXing::Result& result : ZXing::ReadBarcodes(view(gray, tile), all))
            if (auto code = codeOf(result, tile.topLeft())) add(reading.codes, std::move(*code));
    }
    if (!reading.goOn()) return;
    // Codes too large for a tile, read from the whole picture made one tile small.
    const QImage small = gray.scaled(tileSide, tileSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const double factor = double(gray.width()) / small.width();
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view(small), all))
        if (auto code = codeOf(result, {}, factor)) add(reading.codes, std::move(*code));
}

// Whether line `a` of the picture carries the same bars as line `b` over [from, to] (rows, or columns
// when `vertical`).
bool sameBars(const QImage& gray, int a, int b, int from, int to, bool vertical) {
    int differ = 0;
    for (int i = from; i <= to; ++i) {
        const int pa = vertical ? gray.constScanLine(i)[a] : gray.constScanLine(a)[i];
        const int pb = vertical ? gray.constScanLine(i)[b] : gray.constScanLine(b)[i];
        differ += (pa < 128) != (pb < 128);
    }
    return differ * 10 <= to - from + 1;
}

// Paints over a found linear code: the lines where it was read, grown across its bars' whole length.
void blank(QImage& gray, QRect found) {
    found = found.intersected(gray.rect());
    if (found.isEmpty()) return;
    const bool vertical = found.height() > found.width();
    const int limit = vertical ? gray.width() - 1 : gray.height() - 1;
    const int middle = vertical ? found.center().x() : found.center().y();
    const int from = vertical ? found.top() : found.left();
    const int to = vertical ? found.bottom() : found.right();
    int low = vertical ? found.left() : found.top(), high = vertical ? found.right() : found.bottom();
    while (low > 0 && sameBars(gray, low - 1, middle, from, to, vertical)) --low;
    while (high < limit && sameBars(gray, high + 1, middle, from, to, vertical)) ++high;
    const QRect area = vertical ? QRect(low, from, high - low + 1, to - from + 1)
                                : QRect(from, low, to - from + 1, high - low + 1);
    QPainter(&gray).fillRect(area.adjusted(-4, -4, 4, 4), Qt::white);
}

void readLinearCodes(QImage gray, Reading& reading) {
    std::vector<MachineReadableCode>& codes = reading.codes;
    const ZXing::DecodeHints one = hints(BarcodeFormat::LinearCodes, 1);
    for (int i = 0; i < maxLinearCodes && reading.goOn(); ++i) {
        const ZXing::Result result = ZXing::ReadBarcode(view(gray), one);
        const std::optional<MachineReadableCode> code = codeOf(result, {});
        if (!code) return;
        const std::size_t before = codes.size();
        add(codes, *code);
        if (codes.size() == before) return;  // blanking missed it; stop rather than read it forever
        blank(gray, boundsOf(result.position()));
    }
}

// Inky patches about as wide as high, biggest first: where a code may sit.
std::vector<QRect> patches(const QImage& gray) {
    const cv::Mat picture(gray.height(), gray.width(), CV_8UC1, const_cast<uchar*>(gray.constBits()),
                          std::size_t(gray.bytesPerLine()));
    cv::Mat ink;
    cv::threshold(picture, ink, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    cv::morphologyEx(ink, ink, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(ink, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    std::vector<QRect> found;
    for (const auto& contour : contours) {
        const cv::Rect box = cv::boundingRect(contour);
        const int shortSide = std::min(box.width, box.height), longSide = std::max(box.width, box.height);
        if (shortSide >= minPatchSide && longSide <= 2 * shortSide) found.emplace_back(box.x, box.y, box.width, box.height);
    }
    std::sort(found.begin(), found.end(), [](QRect a, QRect b) { return a.width() * a.height() > b.width() * b.height(); });
    if (found.size() > std::size_t(maxPatches)) found.resize(maxPatches);
    return found;
}

void readCentredCodes(const QImage& gray, Reading& reading) {
    const ZXing::DecodeHints centred = hints(centredFormats, 4);
    for (const QRect& patch : patches(gray)) {
        if (!reading.goOn()) return;
        // Room on every side for the rest of a code whose finder alone made the patch.
        const QRect crop = patch.adjusted(-patch.width(), -patch.height(), patch.width(), patch.height()).intersected(gray.rect());
        const QImage part = gray.copy(crop);
        for (const ZXing::Result& result : ZXing::ReadBarcodes(view(part), centred))
            if (auto code = codeOf(result, crop.topLeft())) add(reading.codes, std::move(*code));
    }
}

void readLuminance(const QImage& gray, Reading& reading) {
    readMatrixCodes(gray, reading);
    if (reading.goOn()) readLinearCodes(gray, reading);
    if (reading.goOn()) readCentredCodes(gray, reading);
}

}  // namespace

std::vector<MachineReadableCode> CodeReader::read(const QImage& image, std::chrono::milliseconds budget,
                                                  StillWanted stillWanted) {
    if (image.isNull()) return {};
    Reading reading(budget, std::move(stillWanted));
    try {
        QImage gray = toGray(image);
        readLuminance(gray, reading);
        if (!reading.codes.empty() || !reading.goOn()) return std::move(reading.codes);
        // A dark screen shows its codes light on dark, which the reader only takes the other way round.
        gray.invertPixels();
        readLuminance(gray, reading);
    } catch (const std::exception&) {
        // The analysis goes on with what was found before.
    }
    return std::move(reading.codes);
}

}  // namespace platform
