#include "TextLineDetector.h"

#include "HeapTrim.h"

#include "platform/Console.h"
#include "platform/Grayscale.h"

#include <opencv2/dnn.hpp>
#include <opencv2/imgproc.hpp>

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

// OpenCV fixes the model's inner resize shapes at the first input size a network sees, so a network
// serves one input size. Setting one up costs more than its pass (the first pass of a fresh network
// is four times the next), so the last size's network stays between screens: screens of one device
// share their size. Its layers' buffers (about 250 bytes per input pixel) stay with it while the
// process stays small enough beside the line reader worker.
struct TextLineDetector::Net {
    std::vector<uchar> model;
    cv::dnn::Net net;
    cv::Size size;
};

namespace {
// The model was trained on images normalised with these channel means and deviations (RGB).
constexpr double kMean[3] = {0.485, 0.456, 0.406};
constexpr double kStd[3] = {0.229, 0.224, 0.225};
// Its input sides must be multiples of this.
constexpr int kStride = 32;
// Extra room at each end of a line, in line heights.
constexpr double kEndRoom = 0.2;
// Extra room above a line (and half as much below), in line heights.
constexpr double kRiseRoom = 0.1;

// A box of marks is at most this share of its line's height and of its width, lies this share of its
// width over the line's, and this share of its height inside the line's box, its middle above it.
constexpr double kMarksHeight = 0.75;
constexpr double kMarksWidth = 0.25;
constexpr double kMarksOver = 0.8;
constexpr double kMarksInside = 0.4;

// The network stays after a detection only while the process's resident memory is below this.
constexpr long kKeepBelowBytes = 440L << 20;

int roundToStride(double side) { return std::max(kStride, int(std::lround(side / kStride)) * kStride); }

// The picture at the model's input size, RGB.
QImage scaledInput(const QImage& image, int width, int height) {
    QImage scaled(width, height, QImage::Format_RGB888);
    cv::Mat dst(height, width, CV_8UC3, scaled.bits(), static_cast<std::size_t>(scaled.bytesPerLine()));
    if (image.format() == QImage::Format_RGB32 && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // A screenshot's usual form: scaled as it is and only then repacked, rather than repacking
        // millions of pixels first.
        const cv::Mat src(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                          static_cast<std::size_t>(image.bytesPerLine()));
        cv::Mat small;
        cv::resize(src, small, dst.size(), 0, 0, cv::INTER_AREA);
        cv::cvtColor(small, dst, cv::COLOR_BGRA2RGB);
        return scaled;
    }
    const QImage rgb = convertedInBands(image, QImage::Format_RGB888);
    const cv::Mat src(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                      static_cast<std::size_t>(rgb.bytesPerLine()));
    cv::resize(src, dst, dst.size(), 0, 0, cv::INTER_AREA);
    return scaled;
}

cv::Mat inputBlob(const QImage& scaled) {
    const int size[4] = {1, 3, scaled.height(), scaled.width()};
    cv::Mat blob(4, size, CV_32F);
    TextLineDetector::modelInput(scaled, blob.ptr<float>());
    return blob;
}
}  // namespace

TextLineDetector::TextLineDetector(const QString& modelPath, Options options)
    : net_(std::make_unique<Net>()), options_(options) {
    if (modelPath.isEmpty() || !QFileInfo(modelPath).isFile()) return;
    modelPath_ = modelPath;
    available_ = QFileInfo(modelPath).isReadable();
}

// The model is read, and checked, when OpenCV first runs it: with the worker running it, never.
bool TextLineDetector::loadModelLocked() {
    if (!net_->model.empty()) return true;
    if (modelFailed_) return false;
    QFile file(modelPath_);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        net_->model.assign(bytes.begin(), bytes.end());
        try {
            if (!cv::dnn::readNetFromONNX(net_->model).empty()) return true;
        } catch (const cv::Exception& e) {
            consoleLine(QStringLiteral("text line detector could not load its model: %1").arg(QString::fromUtf8(e.what())));
        }
    }
    net_->model.clear();
    modelFailed_ = true;
    return false;
}

TextLineDetector::~TextLineDetector() = default;

void TextLineDetector::modelInput(const QImage& rgb, float* planes) {
    Q_ASSERT(rgb.format() == QImage::Format_RGB888);
    // A table per channel: each of the 256 levels normalised once, in double, then kept as the
    // model's float.
    float table[3][256];
    for (int c = 0; c < 3; ++c) {
        const double scale = 1 / (255 * kStd[c]), shift = -kMean[c] / kStd[c];
        for (int v = 0; v < 256; ++v) table[c][v] = float(v * scale + shift);
    }
    const std::size_t plane = std::size_t(rgb.width()) * std::size_t(rgb.height());
    float* red = planes;
    float* green = red + plane;
    float* blue = green + plane;
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* pixel = rgb.constScanLine(y);
        const std::size_t row = std::size_t(y) * std::size_t(rgb.width());
        for (int x = 0; x < rgb.width(); ++x, pixel += 3) {
            red[row + x] = table[0][pixel[0]];
            green[row + x] = table[1][pixel[1]];
            blue[row + x] = table[2][pixel[2]];
        }
    }
}

std::vector<QRect> TextLineDetector::detect(const QImage& image) {
    if (!available_ || image.isNull()) return {};
    const double scale = std::min(1.0, double(options_.maxSide) / std::max(image.width(), image.height()));
    const int width = roundToStride(image.width() * scale), height = roundToStride(image.height() * scale);
    const QImage input = scaledInput(image, width, height);
    if (source_) {
        const QImage map = source_(input);
        if (map.size() == input.size() && map.format() == QImage::Format_Grayscale8) {
            const cv::Mat levels(height, width, CV_8UC1, const_cast<uchar*>(map.constBits()),
                                 static_cast<std::size_t>(map.bytesPerLine()));
            cv::Mat probability;
            levels.convertTo(probability, CV_32F, 1.0 / 255.0);
            return linesFromProbability(probability, image.size(), options_);
        }
    }
    return detectWithNet(input, image.size());
}

std::vector<QRect> TextLineDetector::detectWithNet(const QImage& input, QSize imageSize) {
    const int width = input.width(), height = input.height();
    cv::Mat blob = inputBlob(input);
    cv::Mat output;
    {
        std::lock_guard lock(mutex_);
        if (!loadModelLocked()) return {};
        try {
            if (net_->net.empty() || net_->size != cv::Size(width, height)) {
                // The old network's buffers go before the new one's are taken.
                releaseLocked();
                net_->net = cv::dnn::readNetFromONNX(net_->model);
                net_->size = cv::Size(width, height);
            }
            net_->net.setInput(blob);
            // A copy: the network's output blob is overwritten by its next pass.
            output = net_->net.forward().clone();
            if (HeapTrim::residentBytes() >= kKeepBelowBytes) releaseLocked();
        } catch (const cv::Exception& e) {
            releaseLocked();
            consoleLine(QStringLiteral("text line detector failed: %1").arg(QString::fromUtf8(e.what())));
            return {};
        }
    }
    if (output.dims != 4 || output.size[2] != height || output.size[3] != width) return {};
    const cv::Mat probability(height, width, CV_32F, output.ptr<float>());
    return linesFromProbability(probability, imageSize, options_);
}

void TextLineDetector::release() {
    std::lock_guard lock(mutex_);
    releaseLocked();
}

void TextLineDetector::releaseLocked() {
    if (net_->net.empty()) return;
    net_->net = cv::dnn::Net();
#ifdef __GLIBC__
    // The buffers went back to the heap, not to the system, unless it is trimmed.
    malloc_trim(0);
#endif
}

std::vector<QRect> TextLineDetector::linesFromProbability(const cv::Mat& probability, QSize imageSize,
                                                          const Options& options) {
    const cv::Mat mask = probability > options.threshold;
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    const double sx = double(imageSize.width()) / probability.cols;
    const double sy = double(imageSize.height()) / probability.rows;
    const QRect bounds(QPoint(0, 0), imageSize);
    std::vector<QRect> lines;
    for (const auto& contour : contours) {
        const cv::Rect box = cv::boundingRect(contour);
        if (box.height < options.minHeight || box.width < 2) continue;
        // Mean probability inside the region: faint blobs are texture, not text.
        cv::Mat inside = cv::Mat::zeros(box.size(), CV_8UC1);
        cv::drawContours(inside, std::vector<std::vector<cv::Point>>{contour}, 0, cv::Scalar(255), cv::FILLED,
                         cv::LINE_8, cv::noArray(), INT_MAX, cv::Point(-box.x, -box.y));
        if (cv::mean(probability(box), inside)[0] < options.minScore) continue;
        // The model marks a shrunk core of each line; grow it back by area * ratio / perimeter.
        const double area = cv::contourArea(contour) + box.width + box.height;
        const double perimeter = std::max(1.0, cv::arcLength(contour, true));
        const double grow = area * options.unclip / perimeter;
        const double rise = kRiseRoom * (box.height + 2 * grow);  // tall glyph tops and accents fade early too
        const double y0 = (box.y - grow - rise) * sy, y1 = (box.y + box.height + grow + rise / 2) * sy;
        // The map fades early at a line's ends (a glyph's outer tip, a thin first letter): a little
        // more room there costs nothing, a clipped glyph costs its word.
        const double ends = grow * sx + kEndRoom * (y1 - y0);
        const double x0 = box.x * sx - ends, x1 = (box.x + box.width) * sx + ends;
        const QRect line = QRect(QPoint(int(std::floor(x0)), int(std::floor(y0))),
                                 QPoint(int(std::ceil(x1)) - 1, int(std::ceil(y1)) - 1)) &
                           bounds;
        if (!line.isEmpty()) lines.push_back(line);
    }
    lines = withMarksJoined(std::move(lines));
    // Reading order: rows top to bottom (a line joins a row when it shares most of its height), each
    // row left to right.
    std::sort(lines.begin(), lines.end(), [](const QRect& a, const QRect& b) { return a.center().y() < b.center().y(); });
    std::vector<QRect> ordered;
    for (std::size_t start = 0; start < lines.size();) {
        std::size_t end = start + 1;
        while (end < lines.size() &&
               lines[end].center().y() - lines[start].center().y() < std::min(lines[start].height(), lines[end].height()) / 2)
            ++end;
        std::sort(lines.begin() + std::ptrdiff_t(start), lines.begin() + std::ptrdiff_t(end),
                  [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        ordered.insert(ordered.end(), lines.begin() + std::ptrdiff_t(start), lines.begin() + std::ptrdiff_t(end));
        start = end;
    }
    lines = std::move(ordered);
    return lines;
}

std::vector<QRect> TextLineDetector::withMarksJoined(std::vector<QRect> lines) {
    std::vector<bool> joined(lines.size(), false);
    for (std::size_t m = 0; m < lines.size(); ++m) {
        const QRect marks = lines[m];
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const QRect& line = lines[l];
            if (l == m || joined[l] || marks.height() > kMarksHeight * line.height() || marks.width() > kMarksWidth * line.width())
                continue;
            const QRect over = marks & line;
            const int across = std::min(marks.right(), line.right()) - std::max(marks.left(), line.left()) + 1;
            if (over.isEmpty() || across < kMarksOver * marks.width() || over.height() < kMarksInside * marks.height() ||
                marks.center().y() >= line.top())
                continue;
            lines[l] |= marks;
            joined[m] = true;
            break;
        }
    }
    std::vector<QRect> kept;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!joined[i]) kept.push_back(lines[i]);
    return kept;
}

}  // namespace platform
