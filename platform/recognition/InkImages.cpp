#include "InkImages.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QPainter>

#include <algorithm>

namespace platform::InkImages {
namespace {
// Background window (pixels, odd) and contrast stretch of the ink normalisation.
constexpr int kBackgroundWindow = 41;
constexpr double kInkGain = 1.5;
// A background step above this within this reach (pixels) marks a panel border.
constexpr int kBorderStep = 40;
constexpr int kBorderReach = 5;
}  // namespace

QImage toGray(const QImage& image) {
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_Grayscale8);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    return flat.convertToFormat(QImage::Format_Grayscale8);
}

QImage paddedCopy(const QImage& gray, const QRect& area, int pad) {
    QImage out(area.width() + 2 * pad, area.height() + 2 * pad, QImage::Format_Grayscale8);
    for (int y = 0; y < out.height(); ++y) {
        const int sy = std::clamp(area.top() + y - pad, area.top(), area.bottom());
        const uchar* src = gray.constScanLine(sy);
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) dst[x] = src[std::clamp(area.left() + x - pad, area.left(), area.right())];
    }
    return out;
}

QImage normalisedInk(const QImage& gray) {
    cv::Mat src(gray.height(), gray.width(), CV_8UC1, const_cast<uchar*>(gray.constBits()),
                static_cast<std::size_t>(gray.bytesPerLine()));
    cv::Mat background;
    cv::medianBlur(src, background, kBackgroundWindow);
    QImage out(gray.size(), QImage::Format_Grayscale8);
    cv::Mat dst(out.height(), out.width(), CV_8UC1, out.bits(), static_cast<std::size_t>(out.bytesPerLine()));
    cv::absdiff(src, background, dst);
    dst.convertTo(dst, CV_8UC1, -kInkGain, 255);
    // Along a panel's border the background steps, and the anti-aliased border (with the median's
    // rounded corners) would read as a thin "(" beside the first word. Text keeps clear of borders.
    cv::Mat step;
    cv::morphologyEx(background, step, cv::MORPH_GRADIENT,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(kBorderReach, kBorderReach)));
    dst.setTo(255, step > kBorderStep);
    return out;
}

}  // namespace platform::InkImages
