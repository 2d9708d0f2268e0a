#include "InkImages.h"

#include "InParallel.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>

namespace platform::InkImages {
namespace {
// Background window (pixels, odd) and contrast stretch of the ink normalisation.
constexpr int kBackgroundWindow = 41;
// Lines at least this tall (pixels) are normalised with a window of their own height.
constexpr int kTallLine = 64;
// Windows wider than this are taken on a reduced copy.
constexpr int kWidestWindow = 101;
// Ink is darker than this.
constexpr int kInkLevel = 128;
constexpr double kInkGain = 1.5;
// A background step above this within this reach (pixels) marks a panel border.
constexpr int kBorderStep = 40;
constexpr int kBorderReach = 5;
// A screen's ink is made in bands of at least this many rows, on up to this many threads: the median
// is the slowest step of a screen's preparation, and the line detector waits on nothing else.
constexpr int kBandRows = 256;
constexpr unsigned kInkThreads = 4;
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

namespace {
cv::Mat matOf(const QImage& image) {
    return cv::Mat(image.height(), image.width(), CV_8UC1, const_cast<uchar*>(image.constBits()),
                   static_cast<std::size_t>(image.bytesPerLine()));
}

// The median of `src` over `window` (odd). A wider window is taken on a reduced copy: the median's
// cost grows with the window, and OpenCV refuses windows much over 300.
cv::Mat backgroundOf(const cv::Mat& src, int window) {
    cv::Mat background;
    if (window <= kWidestWindow) {
        cv::medianBlur(src, background, window);
        return background;
    }
    const double scale = double(kWidestWindow) / window;
    cv::Mat small;
    cv::resize(src, small, cv::Size(), scale, scale, cv::INTER_AREA);
    cv::medianBlur(small, small, kWidestWindow);
    cv::resize(small, background, src.size(), 0, 0, cv::INTER_LINEAR);
    return background;
}

// Ink of `src` against its median over `window` into `dst` (same size), panel borders blanked.
void normalise(const cv::Mat& src, cv::Mat dst, int window) {
    const cv::Mat background = backgroundOf(src, window);
    cv::Mat ink;
    cv::absdiff(src, background, ink);
    ink.convertTo(dst, CV_8UC1, -kInkGain, 255);
    // Along a panel's border the background steps, and the anti-aliased border (with the median's
    // rounded corners) would read as a thin "(" beside the first word. Text keeps clear of borders.
    cv::Mat step;
    cv::morphologyEx(background, step, cv::MORPH_GRADIENT,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(kBorderReach, kBorderReach)));
    dst.setTo(255, step > kBorderStep);
}

// How far from a pixel of `src` normalise() looks: the median's half window, then the border test's
// reach over the median.
int reachOf(int window) { return window / 2 + kBorderReach / 2 + 1; }

// normalise() of `src` over `window` into `area` of `dst` only, exactly as over the whole picture: the
// median is taken over the area and as far around it as reaches into it.
void normaliseArea(const cv::Mat& src, cv::Mat& dst, int window, const cv::Rect& area) {
    const int reach = reachOf(window);
    const cv::Rect around =
        cv::Rect(area.x - reach, area.y - reach, area.width + 2 * reach, area.height + 2 * reach) & cv::Rect(0, 0, src.cols, src.rows);
    cv::Mat redone(around.size(), CV_8UC1);
    normalise(src(around), redone, window);
    redone(cv::Rect(area.x - around.x, area.y - around.y, area.width, area.height)).copyTo(dst(area));
}

cv::Mat writableMatOf(QImage& image) {
    return cv::Mat(image.height(), image.width(), CV_8UC1, image.bits(), static_cast<std::size_t>(image.bytesPerLine()));
}

// Whether `redone` has ink in columns beyond those holding `fixed`'s ink, by more than a sliver.
bool spillsBeyondLetters(const cv::Mat& fixed, const cv::Mat& redone) {
    int first = -1, last = -1;
    for (int x = 0; x < fixed.cols; ++x)
        if (cv::countNonZero(fixed.col(x) < kInkLevel) > 0) {
            if (first < 0) first = x;
            last = x;
        }
    if (first < 0) return true;
    // Filled strokes span the columns of their hollow outlines, give or take the anti-aliased edge.
    const int reach = 2;
    int beyond = 0;
    for (int x = 0; x < redone.cols; ++x)
        if (x < first - reach || x > last + reach) beyond += cv::countNonZero(redone.col(x) < kInkLevel);
    return beyond > fixed.rows / 2;
}
}  // namespace

QImage normalisedInk(const QImage& gray, int bands) {
    QImage out(gray.size(), QImage::Format_Grayscale8);
    const cv::Mat src = matOf(gray);
    cv::Mat dst = writableMatOf(out);
    const int rows = gray.height();
    if (bands <= 0) bands = std::clamp(rows / kBandRows, 1, int(kInkThreads));
    bands = std::clamp(bands, 1, std::max(1, rows));
    inParallel(std::size_t(bands), kInkThreads, [&](std::size_t b) {
        const int from = int(rows * std::int64_t(b) / bands), to = int(rows * std::int64_t(b + 1) / bands);
        normaliseArea(src, dst, kBackgroundWindow, cv::Rect(0, from, gray.width(), to - from));
    });
    return out;
}

void renormalise(QImage& ink, const QImage& gray, const std::vector<QRect>& changed) {
    const cv::Mat src = matOf(gray);
    cv::Mat dst = writableMatOf(ink);
    const int reach = reachOf(kBackgroundWindow);
    for (const QRect& r : changed) {
        const QRect area = r.adjusted(-reach, -reach, reach, reach) & gray.rect();
        if (!area.isEmpty()) normaliseArea(src, dst, kBackgroundWindow, cv::Rect(area.x(), area.y(), area.width(), area.height()));
    }
}

void normaliseLines(QImage& ink, const QImage& gray, const std::vector<QRect>& lines) {
    const cv::Mat src = matOf(gray);
    // Written in place: its own pixels, not those of an image it shares them with.
    cv::Mat dst(ink.height(), ink.width(), CV_8UC1, ink.bits(), static_cast<std::size_t>(ink.bytesPerLine()));
    for (const QRect& line : lines) {
        const QRect area = line & gray.rect();
        // Lines of ordinary type keep the fixed window.
        if (area.height() < kTallLine) continue;
        const int window = area.height() | 1;
        // The window's reach around the line, so its median sees what lies beside the line too.
        const QRect around = area.adjusted(-window / 2, -window / 2, window / 2, window / 2) & gray.rect();
        const cv::Rect roi(around.x(), around.y(), around.width(), around.height());
        cv::Mat redone(roi.size(), CV_8UC1);
        normalise(src(roi), redone, window);
        const cv::Rect inner(area.x() - around.x(), area.y() - around.y(), area.width(), area.height());
        // A badge's disc or a button about the window's size is ink to it, its rim outside the letters
        // the fixed window found: such a line keeps the fixed window.
        const cv::Mat inside = redone(inner);
        if (spillsBeyondLetters(dst(cv::Rect(area.x(), area.y(), area.width(), area.height())), inside)) continue;
        inside.copyTo(dst(cv::Rect(area.x(), area.y(), area.width(), area.height())));
    }
}

}  // namespace platform::InkImages
