#include "platform/ImageFilters.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

constexpr QImage::Format workFormat = QImage::Format_ARGB32_Premultiplied;

// Views the image's pixels as a 4-channel matrix; no copy, so `image` must outlive the view. bits() detaches a
// shared image first, so writing through the view never touches another QImage's data.
cv::Mat view(QImage& image) {
    return cv::Mat(image.height(), image.width(), CV_8UC4, image.bits(), size_t(image.bytesPerLine()));
}

cv::Mat constView(const QImage& image) {
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   size_t(image.bytesPerLine()));
}

QImage workCopy(const QImage& source) {
    QImage copy = source.convertToFormat(workFormat);
    copy.setDevicePixelRatio(1.0);
    copy.detach();
    return copy;
}

// The first cell edge at or before 0 of a grid with edges at anchor + k * scale.
int firstEdge(int anchor, int scale) {
    int edge = anchor % scale;
    if (edge > 0) edge -= scale;
    return edge;
}

}  // namespace

int ImageFilters::gaussianBlurMargin(double radius) {
    if (!std::isfinite(radius) || radius <= 0) return 0;
    return int(std::ceil(3.0 * std::min(radius, maxBlurRadius)));
}

QImage ImageFilters::gaussianBlur(const QImage& source, double radius) {
    if (source.isNull()) return {};
    const int margin = gaussianBlurMargin(radius);
    if (margin == 0) return workCopy(source);
    radius = std::min(radius, maxBlurRadius);

    const QImage input = source.convertToFormat(workFormat);
    const int w = input.width();
    const int h = input.height();
    const int outW = w + 2 * margin;
    const int outH = h + 2 * margin;
    QImage out(outW, outH, workFormat);
    if (out.isNull()) return {};

    std::vector<float> kernel(size_t(2 * margin + 1));
    double sum = 0;
    for (int k = -margin; k <= margin; ++k) sum += kernel[size_t(k + margin)] = float(std::exp(-k * k / (2 * radius * radius)));
    for (float& tap : kernel) tap = float(tap / sum);

    // Separable, and only the input's own pixels are non-zero: each pass adds whole shifted rows (which the
    // compiler vectorises) and never walks the empty margin, so the cost grows with the box, not the radius.
    cv::Mat values;
    constView(input).convertTo(values, CV_32FC4);
    cv::Mat across = cv::Mat::zeros(h, outW, CV_32FC4);  // rows blurred sideways, still h rows
    for (int y = 0; y < h; ++y) {
        const float* __restrict src = values.ptr<float>(y);
        float* __restrict dst = across.ptr<float>(y);
        for (int k = 0; k <= 2 * margin; ++k) {
            const float tap = kernel[size_t(k)];
            float* __restrict shifted = dst + 4 * k;
            for (int i = 0; i < 4 * w; ++i) shifted[i] += tap * src[i];
        }
    }
    // Each output row is gathered in one small buffer and rounded straight into the result, so no
    // full-size float image is ever allocated.
    std::vector<float> row(size_t(outW) * 4);
    for (int y = 0; y < outH; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        float* __restrict dst = row.data();
        // Output row y gathers input rows j with |y - margin - j| <= margin.
        const int first = std::max(0, y - 2 * margin);
        const int last = std::min(h - 1, y);
        for (int j = first; j <= last; ++j) {
            const float tap = kernel[size_t(y - j)];
            const float* __restrict src = across.ptr<float>(j);
            for (int i = 0; i < 4 * outW; ++i) dst[i] += tap * src[i];
        }
        uchar* pixels = out.scanLine(y);
        for (int i = 0; i < 4 * outW; ++i) pixels[i] = uchar(std::min(255.0f, dst[i] + 0.5f));  // to nearest
    }
    return out;
}

QImage ImageFilters::pixellate(const QImage& source, int scale, QPoint center) {
    if (source.isNull()) return {};
    QImage out = workCopy(source);
    if (scale < 1) return out;
    cv::Mat pixels = view(out);
    const int w = out.width();
    const int h = out.height();
    for (int top = firstEdge(center.y(), scale); top < h; top += scale) {
        const int y0 = std::max(top, 0);
        const int y1 = std::min(top + scale, h);
        for (int left = firstEdge(center.x(), scale); left < w; left += scale) {
            const int x0 = std::max(left, 0);
            const int x1 = std::min(left + scale, w);
            cv::Mat cell = pixels(cv::Rect(x0, y0, x1 - x0, y1 - y0));
            cv::Scalar mean = cv::mean(cell);
            for (int c = 0; c < 4; ++c) mean[c] = std::floor(mean[c] + 0.5);  // halves round up, not to even
            cell.setTo(mean);
        }
    }
    return out;
}

QImage ImageFilters::colorInvert(const QImage& source) {
    if (source.isNull()) return {};
    // Straight colour, so the inversion doesn't depend on coverage.
    QImage straight = source.convertToFormat(QImage::Format_ARGB32);
    if (straight.isNull()) return {};
    cv::Mat pixels = view(straight);
    cv::bitwise_xor(pixels, cv::Scalar(255, 255, 255, 0), pixels);  // B, G, R flipped, A kept
    QImage out = straight.convertToFormat(workFormat);
    out.setDevicePixelRatio(1.0);
    return out;
}

}  // namespace platform
