#include "InkImages.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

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

QImage paddedCopy(const QImage& gray, const QRect& area, int pad, std::optional<uchar> paper) {
    QImage out(area.width() + 2 * pad, area.height() + 2 * pad, QImage::Format_Grayscale8);
    const QRect bounds = gray.rect();
    auto blank = [&](int sx, int sy) {
        return paper && ((sx < area.left() && area.left() == bounds.left()) ||
                         (sx > area.right() && area.right() == bounds.right()) ||
                         (sy < area.top() && area.top() == bounds.top()) ||
                         (sy > area.bottom() && area.bottom() == bounds.bottom()));
    };
    for (int y = 0; y < out.height(); ++y) {
        const int sy = area.top() + y - pad;
        const uchar* src = gray.constScanLine(std::clamp(sy, area.top(), area.bottom()));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            const int sx = area.left() + x - pad;
            dst[x] = blank(sx, sy) ? *paper : src[std::clamp(sx, area.left(), area.right())];
        }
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
