#include "platform/ImageFilters.h"

#include "platform/ImageCanvas.h"

#include <QHash>
#include <QPainter>
#include <QSizeF>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>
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

// Runs fn(firstRow, endRow) over bands of rows on the shared thread pool; small jobs run inline, where
// handing out the bands would cost more than the work.
template <class Fn>
void forRowBands(int rows, qint64 pixels, Fn&& fn) {
    const int threads = std::max(1, QThread::idealThreadCount());
    if (pixels < (1 << 18) || threads == 1 || rows < 2) {
        fn(0, rows);
        return;
    }
    const int bands = std::min(rows, threads * 4);
    std::vector<std::pair<int, int>> ranges;
    for (int b = 0; b < bands; ++b) ranges.emplace_back(int(qint64(rows) * b / bands), int(qint64(rows) * (b + 1) / bands));
    QtConcurrent::blockingMap(ranges, [&fn](const std::pair<int, int>& band) { fn(band.first, band.second); });
}

// Opaque RGB32 pixels already are premultiplied ARGB with alpha 255, so both read the same way.
QImage premultipliedLayout(const QImage& source) {
    const QImage::Format f = source.format();
    return (f == workFormat || f == QImage::Format_RGB32) ? source : source.convertToFormat(workFormat);
}

// A row of block values (premultiplied, 4 floats each) enlarged across: output x = 4i - 2 + k lies between
// blocks i and i + 1 at weight (k + 0.5) / 4 on the second.
void enlargeAcross(const float* __restrict blocks, int blockCount, float* __restrict out, int width) {
    constexpr float phase[4] = {0.125f, 0.375f, 0.625f, 0.875f};
    for (int i = 0; i + 1 < blockCount; ++i) {
        const float* l = blocks + 4 * i;
        for (int k = 0; k < 4; ++k) {
            const int x = 4 * i - 2 + k;
            if (x < 0 || x >= width) continue;
            for (int c = 0; c < 4; ++c) out[4 * x + c] = l[c] + phase[k] * (l[c + 4] - l[c]);
        }
    }
}

// One output row between two enlarged rows, rounded to bytes; colour never exceeds coverage, so the
// rounding can't break premultiplication.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void blendRows(const float* __restrict upper, const float* __restrict lower, float t, uchar* __restrict out, int width) {
    for (int i = 0; i < 4 * width; ++i)
        out[i] = uchar(std::clamp(upper[i] + t * (lower[i] - upper[i]) + 0.5f, 0.0f, 255.0f));
    for (int x = 0; x < width; ++x) {
        uchar* px = out + 4 * x;
        for (int c = 0; c < 3; ++c) px[c] = std::min(px[c], px[3]);
    }
}

// Rounds halves up; exact for the lattice coordinates of any image we hold (well within +-65536), and
// unlike std::round it compiles to plain conversions the vectoriser can use.
inline double roundHalfUp(double v) { return double(int(v + 65536.5)) - 65536.0; }

// The cell of every pixel centre of row y. Cells are axial (q, r) coordinates with basis (scale, 0) and
// (scale / 2, scale sqrt(3) / 2) from the anchor, found by cube rounding. Lattice row r holds the cells
// q = qBase - floor((r + 1) / 2) onwards, qCount of them, which covers the image's width; the index is
// (r - rMin) * qCount + that offset.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void hexCellRow(double scale, double cx, double cy, double rowStep, int y, int width, int qBase, int qCount, int rMin,
                int* __restrict out) {
    const double fr = (y + 0.5 - cy) / rowStep;
    const double rr = roundHalfUp(fr);
    const double dr = std::abs(rr - fr);
    const double invScale = 1.0 / scale;
    const double base = (0.5 - cx) * invScale - fr / 2;
    for (int x = 0; x < width; ++x) {
        const double fq = x * invScale + base;
        const double fs = -fq - fr;
        const double rq = roundHalfUp(fq), rs = roundHalfUp(fs);
        const double dq = std::abs(rq - fq), ds = std::abs(rs - fs);
        // Cube rounding: the coordinate that rounded furthest is rebuilt from the other two.
        const bool fixQ = dq > dr && dq > ds;
        const bool fixR = !fixQ && dr > ds;
        const double q = fixQ ? -rr - rs : rq;
        const double r = fixR ? -rq - rs : rr;
        const double rowStart = qBase - (double(int((r + 1) / 2 + 65536.0)) - 65536.0);
        out[x] = (int(r) - rMin) * qCount + int(q - rowStart);
    }
}

// gaussianBlurArea's wide blurs: the pixels within three deviations of `target`, on a grid of f x f blocks
// anchored on the target's corner (past the image's edges the nearest edge pixel), are reduced to their block
// means, blurred, and only the blocks around the target are enlarged back.
QImage reducedAreaBlur(const QImage& input, const QRect& target, double radius) {
    const int f = std::max(1, int(radius / 4));
    const int blocksBefore = (ImageFilters::gaussianBlurMargin(radius) + f - 1) / f;
    const QRect grid(target.x() - blocksBefore * f, target.y() - blocksBefore * f,
                     ((target.width() + f - 1) / f + 2 * blocksBefore) * f,
                     ((target.height() + f - 1) / f + 2 * blocksBefore) * f);
    const QRect inside = grid.intersected(input.rect());
    cv::Mat gathered;
    cv::copyMakeBorder(constView(input)(cv::Rect(inside.x(), inside.y(), inside.width(), inside.height())), gathered,
                       inside.top() - grid.top(), grid.bottom() - inside.bottom(), inside.left() - grid.left(),
                       grid.right() - inside.right(), cv::BORDER_REPLICATE);
    cv::Mat small;
    cv::resize(gathered, small, cv::Size(grid.width() / f, grid.height() / f), 0, 0, cv::INTER_AREA);
    small.convertTo(small, CV_32FC4);
    const double spread = std::sqrt(std::max(radius * radius - f * f / 4.0, 1.0)) / f;
    const int taps = 2 * int(std::ceil(3 * spread)) + 1;
    cv::GaussianBlur(small, small, cv::Size(taps, taps), spread, spread, cv::BORDER_REPLICATE);

    // One block more on each side than the target touches, so the enlargement's own edges stay outside it.
    const int bx0 = blocksBefore - 1, by0 = blocksBefore - 1;
    const int bx1 = blocksBefore + (target.width() + f - 1) / f + 1;
    const int by1 = blocksBefore + (target.height() + f - 1) / f + 1;
    cv::Mat enlarged;
    cv::resize(small(cv::Rect(bx0, by0, bx1 - bx0, by1 - by0)), enlarged, cv::Size((bx1 - bx0) * f, (by1 - by0) * f), 0,
               0, cv::INTER_LINEAR);
    QImage out = ImageCanvas::allocate(target.size());
    if (out.isNull()) return {};
    enlarged(cv::Rect(f, f, target.width(), target.height())).convertTo(view(out), CV_8UC4);
    // Rounding may lift a colour a level above its coverage; premultiplied pixels must never hold that.
    for (int y = 0; y < out.height(); ++y) {
        uchar* px = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x, px += 4)
            for (int c = 0; c < 3; ++c) px[c] = std::min(px[c], px[3]);
    }
    return out;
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

QImage ImageFilters::gaussianBlurArea(const QImage& source, const QRect& area, double radius) {
    if (source.isNull()) return {};
    const QRect target = area.intersected(source.rect());
    if (target.isEmpty()) return {};
    const int margin = gaussianBlurMargin(radius);
    if (margin == 0) return workCopy(source.copy(target));
    radius = std::min(radius, maxBlurRadius);
    if (radius >= minReducedAreaBlurRadius) return reducedAreaBlur(premultipliedLayout(source), target, radius);
    // Only the pixels the kernel can reach are read; the border mode stands in for whatever lies past the
    // image's edges.
    const QRect reach = target.adjusted(-margin, -margin, margin, margin).intersected(source.rect());
    const QImage input = source.copy(reach).convertToFormat(workFormat);
    if (input.isNull()) return {};
    cv::Mat blurred;
    cv::GaussianBlur(constView(input), blurred, cv::Size(2 * margin + 1, 2 * margin + 1), radius, radius,
                     cv::BORDER_REPLICATE);
    QImage out = ImageCanvas::allocate(target.size());
    if (out.isNull()) return {};
    blurred(cv::Rect(target.x() - reach.x(), target.y() - reach.y(), target.width(), target.height())).copyTo(view(out));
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

QImage ImageFilters::gaussianBlurReduced(const QImage& source, double radius) {
    if (source.isNull()) return {};
    if (!std::isfinite(radius) || radius < minReducedBlurRadius) return gaussianBlur(source, radius);
    radius = std::min(radius, maxBlurRadius);
    constexpr int block = 4;
    const int margin = gaussianBlurMargin(radius);
    const QImage input = premultipliedLayout(source);
    const int w = input.width();
    const int h = input.height();
    const int outW = w + 2 * margin;
    const int outH = h + 2 * margin;
    // One empty block on each side, so the enlargement interpolates into transparency without edge cases.
    const int sw = (outW + block - 1) / block + 2;
    const int sh = (outH + block - 1) / block + 2;
    cv::Mat small = cv::Mat::zeros(sh, sw, CV_32FC4);

    // 1. Block averages; block row `by` reads input rows [by * 4 - margin, by * 4 - margin + 4).
    forRowBands(sh - 2, qint64(w) * h, [&](int first, int end) {
        for (int by = first; by < end; ++by) {
            float* dst = small.ptr<float>(by + 1);
            for (int y = std::max(0, by * block - margin); y < std::min(h, by * block - margin + block); ++y) {
                const uchar* src = input.constScanLine(y);
                for (int x = 0; x < w; ++x) {
                    float* cellSum = dst + 4 * ((x + margin) / block + 1);
                    for (int c = 0; c < 4; ++c) cellSum[c] += src[4 * x + c];
                }
            }
            for (int i = 0; i < 4 * sw; ++i) dst[i] *= 1.0f / (block * block);
        }
    });

    // 2. The remaining spread at block scale.
    const double spread = std::sqrt(std::max(radius * radius - 3.9, 1.0)) / block;
    const int taps = 2 * int(std::ceil(3 * spread)) + 1;
    cv::GaussianBlur(small, small, cv::Size(taps, taps), spread, spread, cv::BORDER_CONSTANT);

    // 3. Linear enlargement; block centres sit at output (b + 0.5) * 4 - 0.5.
    QImage out = ImageCanvas::allocate(QSize(outW, outH));
    if (out.isNull()) return {};
    // Rows are enlarged across once per block row and then blended downwards: output y lies between block
    // rows (y + 2) / 4 and the next, at weight ((y + 2) % 4 + 0.5) / 4 on the second.
    forRowBands(outH, qint64(outW) * outH, [&](int first, int end) {
        std::vector<float> upper(size_t(outW) * 4), lower(size_t(outW) * 4);
        int held = -2;  // the block row in `upper`
        for (int y = first; y < end; ++y) {
            const int y0 = (y + 2) / block;
            if (y0 == held + 1) {
                std::swap(upper, lower);
                enlargeAcross(small.ptr<float>(y0 + 1), sw, lower.data(), outW);
            } else if (y0 != held) {
                enlargeAcross(small.ptr<float>(y0), sw, upper.data(), outW);
                enlargeAcross(small.ptr<float>(y0 + 1), sw, lower.data(), outW);
            }
            held = y0;
            blendRows(upper.data(), lower.data(), ((y + 2) % block + 0.5f) / block, out.scanLine(y), outW);
        }
    });
    return out;
}

QImage ImageFilters::colourEffect(const QImage& source, const ColourEffect& effect) {
    if (source.isNull()) return {};
    const QImage input = premultipliedLayout(source);
    QImage out = ImageCanvas::allocate(input.size());
    if (out.isNull()) return {};

    constexpr int steps = 16 * 255;  // curve table resolution: 1/16 of a level
    std::array<std::array<uchar, steps + 1>, 3> curve;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i <= steps; ++i) {
            const double v = std::clamp(effect.curves[size_t(k)](double(i) / steps), 0.0, 1.0);
            curve[size_t(k)][size_t(i)] = uchar(std::floor(255 * v + 0.5 + 1e-9));
        }
    // The mix works on levels (0..255) and lands on table indices.
    float mix[3][3];
    float offset[3];
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 3; ++j) mix[k][j] = float(effect.mix[size_t(k)][size_t(j)] * 16);
        offset[k] = float(effect.offset[size_t(k)] * steps) + 0.5f;
    }
    const int w = input.width();
    forRowBands(input.height(), qint64(w) * input.height(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(input.constScanLine(y));
            QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb p = src[x];
                const int a = qAlpha(p);
                if (a == 0) {
                    dst[x] = 0;
                    continue;
                }
                const QRgb straight = a == 255 ? p : qUnpremultiply(p);
                const float c[3] = {float(qRed(straight)), float(qGreen(straight)), float(qBlue(straight))};
                int level[3];
                for (int k = 0; k < 3; ++k) {
                    const float index = mix[k][0] * c[0] + mix[k][1] * c[1] + mix[k][2] * c[2] + offset[k];
                    level[k] = curve[size_t(k)][size_t(std::clamp(int(index), 0, steps))];
                }
                const QRgb result = qRgba(level[0], level[1], level[2], a);
                dst[x] = a == 255 ? result : qPremultiply(result);
            }
        }
    });
    return out;
}

namespace {

constexpr std::array<double, 3> luma{0.299, 0.587, 0.114};
using Mix = std::array<std::array<double, 3>, 3>;

constexpr Mix saturation(double s) {
    Mix m{};
    for (size_t k = 0; k < 3; ++k)
        for (size_t j = 0; j < 3; ++j) m[k][j] = (1 - s) * luma[j] + (k == j ? s : 0);
    return m;
}

double identity(double x) { return x; }
double noirCurve(double x) { return x + 0.8 * (3 * x * x - 2 * x * x * x - x); }
double monoCurve(double x) { return 0.08 + 0.84 * x; }
double fadeRed(double x) { return 0.10 + 0.84 * x; }
double fadeGreen(double x) { return 0.08 + 0.84 * x; }
double fadeBlue(double x) { return 0.06 + 0.84 * x; }
double instantRed(double x) { return 0.05 + 0.95 * std::pow(x, 0.9); }
double instantGreen(double x) { return 0.03 + 0.92 * x; }
double instantBlue(double x) { return 0.10 + 0.78 * x; }
double processRed(double x) { return 0.5 + 0.9 * (x - 0.5) - 0.04; }
double processGreen(double x) { return 0.5 + 0.9 * (x - 0.5) + 0.01; }
double processBlue(double x) { return 0.5 + 0.9 * (x - 0.5) + 0.07; }
double transferRed(double x) { return std::pow(x, 0.85); }
double transferGreen(double x) { return std::pow(x, 0.92); }
double transferBlue(double x) { return 0.02 + 0.92 * x; }

}  // namespace

QImage ImageFilters::sepiaTone(const QImage& source, double intensity) {
    const double k = std::isfinite(intensity) ? std::clamp(intensity, 0.0, 1.0) : 0.0;
    constexpr std::array<double, 3> tint{1.2, 1.0, 0.8};
    ColourEffect sepia{{}, {0, 0, 0}, {identity, identity, identity}};
    for (size_t r = 0; r < 3; ++r)
        for (size_t j = 0; j < 3; ++j) sepia.mix[r][j] = (1 - k) * (r == j ? 1 : 0) + k * tint[r] * luma[j];
    return colourEffect(source, sepia);
}

const ImageFilters::ColourEffect& ImageFilters::photoEffectTable(PhotoEffect effect) {
    static const ColourEffect noir{saturation(0), {0, 0, 0}, {noirCurve, noirCurve, noirCurve}};
    static const ColourEffect fade{saturation(0.6), {0, 0, 0}, {fadeRed, fadeGreen, fadeBlue}};
    static const ColourEffect instant{saturation(0.85), {0, 0, 0}, {instantRed, instantGreen, instantBlue}};
    static const ColourEffect mono{saturation(0), {0, 0, 0}, {monoCurve, monoCurve, monoCurve}};
    static const ColourEffect process{saturation(0.85), {0, 0, 0}, {processRed, processGreen, processBlue}};
    static const ColourEffect tonal{saturation(0), {0, 0, 0}, {identity, identity, identity}};
    static const ColourEffect transfer{saturation(1), {0, 0, 0}, {transferRed, transferGreen, transferBlue}};
    switch (effect) {
    case PhotoEffect::noir: return noir;
    case PhotoEffect::fade: return fade;
    case PhotoEffect::instant: return instant;
    case PhotoEffect::mono: return mono;
    case PhotoEffect::process: return process;
    case PhotoEffect::tonal: return tonal;
    case PhotoEffect::transfer: return transfer;
    }
    return tonal;
}

QImage ImageFilters::photoEffect(const QImage& source, PhotoEffect effect) {
    return colourEffect(source, photoEffectTable(effect));
}

QImage ImageFilters::hexagonalPixellate(const QImage& source, double scale, QPointF center) {
    if (source.isNull()) return {};
    if (!std::isfinite(scale) || scale < minHexagonScale) return workCopy(source);
    const QImage input = premultipliedLayout(source);
    const int w = input.width();
    const int h = input.height();
    const double rowStep = scale * std::sqrt(3.0) / 2;
    // The same lattice anchored on the centre nearest the origin, so far-off anchors stay in range.
    const double j = std::isfinite(center.y()) ? std::round(center.y() / rowStep) : 0;
    double cx = std::isfinite(center.x()) ? center.x() - j * scale / 2 : 0;
    cx -= std::round(cx / scale) * scale;
    const double cy = std::isfinite(center.y()) ? center.y() - j * rowStep : 0;

    // Lattice rows reach a pixel at most one row away; each holds the cells over the width with room for
    // the rounding at both ends.
    const int rMin = int(std::floor(-cy / rowStep)) - 2;
    const int rMax = int(std::ceil((h - cy) / rowStep)) + 2;
    const int qBase = int(std::floor(-cx / scale)) - 3;
    const int qCount = int(std::ceil(w / scale)) + 8;
    const qint64 cells = qint64(qCount) * (rMax - rMin + 1);
    auto cellRow = [&](int y, int* out) { hexCellRow(scale, cx, cy, rowStep, y, w, qBase, qCount, rMin, out); };

    // Sums per band (a band touches only a few lattice rows), then one total.
    std::vector<quint64> sums(size_t(cells) * 5, 0);
    std::mutex merge;
    forRowBands(h, qint64(w) * h, [&](int first, int end) {
        // The lattice rows this band can reach, with one to spare on each side.
        const int rLo = std::max(rMin, int(std::floor((first - cy) / rowStep)) - 2);
        const int rHi = std::min(rMax, int(std::ceil((end - cy) / rowStep)) + 2);
        const qint64 base = qint64(rLo - rMin) * qCount;
        std::vector<quint64> band(size_t((rHi - rLo + 1) * qCount) * 5, 0);
        std::vector<int> cellsOfRow(static_cast<size_t>(w));
        for (int y = first; y < end; ++y) {
            const uchar* src = input.constScanLine(y);
            cellRow(y, cellsOfRow.data());
            for (int x = 0; x < w; ++x) {
                quint64* s = band.data() + 5 * (cellsOfRow[size_t(x)] - base);
                for (int c = 0; c < 4; ++c) s[c] += src[4 * x + c];
                s[4] += 1;
            }
        }
        std::lock_guard lock(merge);
        for (size_t i = 0; i < band.size(); ++i) sums[size_t(5 * base) + i] += band[i];
    });
    std::vector<quint32> colour(size_t(cells), 0);
    for (qint64 i = 0; i < cells; ++i) {
        const quint64* s = sums.data() + 5 * i;
        if (s[4] == 0) continue;
        quint32 packed = 0;
        for (int c = 0; c < 4; ++c) packed |= quint32((2 * s[c] + s[4]) / (2 * s[4])) << (8 * c);  // halves up
        colour[size_t(i)] = packed;
    }
    QImage out = ImageCanvas::allocate(input.size());
    if (out.isNull()) return {};
    forRowBands(h, qint64(w) * h, [&](int first, int end) {
        std::vector<int> cellsOfRow(static_cast<size_t>(w));
        for (int y = first; y < end; ++y) {
            quint32* dst = reinterpret_cast<quint32*>(out.scanLine(y));
            cellRow(y, cellsOfRow.data());
            for (int x = 0; x < w; ++x) dst[x] = colour[size_t(cellsOfRow[size_t(x)])];
        }
    });
    return out;
}

QImage ImageFilters::shadowEffect(const QImage& source, const QColor& colour, double radius, QPointF offset,
                                  QPoint* inputOrigin) {
    if (source.isNull()) return {};
    const QImage input = premultipliedLayout(source);
    const int w = input.width();
    const int h = input.height();
    const int margin = gaussianBlurMargin(radius);
    // Only the coverage is blurred, in one 8-bit plane with the input's surroundings empty.
    cv::Mat coverage = cv::Mat::zeros(h + 2 * margin, w + 2 * margin, CV_8UC1);
    for (int y = 0; y < h; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(input.constScanLine(y));
        uchar* dst = coverage.ptr<uchar>(y + margin) + margin;
        for (int x = 0; x < w; ++x) dst[x] = uchar(qAlpha(src[x]));
    }
    if (margin > 0) {
        radius = std::min(radius, maxBlurRadius);
        cv::GaussianBlur(coverage, coverage, cv::Size(2 * margin + 1, 2 * margin + 1), radius, radius, cv::BORDER_CONSTANT);
    }
    const QPoint shift(int(std::lround(std::isfinite(offset.x()) ? std::clamp(offset.x(), -1e6, 1e6) : 0)),
                       int(std::lround(std::isfinite(offset.y()) ? std::clamp(offset.y(), -1e6, 1e6) : 0)));
    const QRect shadowRect = QRect(-margin, -margin, w + 2 * margin, h + 2 * margin).translated(shift);
    const QRect bounds = shadowRect.united(input.rect());
    QImage out = ImageCanvas::allocate(bounds.size());
    if (out.isNull()) return {};
    const QColor c = colour.toRgb();
    const quint32 tint = qPremultiply(qRgba(c.red(), c.green(), c.blue(), 255));
    const int strength = c.alpha();
    forRowBands(bounds.height(), qint64(bounds.width()) * bounds.height(), [&](int first, int end) {
        for (int row = first; row < end; ++row) {
            const int y = row + bounds.top();  // in the input's coordinates
            quint32* dst = reinterpret_cast<quint32*>(out.scanLine(row));
            const int sy = y - shadowRect.top();
            const uchar* shade = sy >= 0 && sy < shadowRect.height() ? coverage.ptr<uchar>(sy) : nullptr;
            const QRgb* src = y >= 0 && y < h ? reinterpret_cast<const QRgb*>(input.constScanLine(y)) : nullptr;
            for (int col = 0; col < bounds.width(); ++col) {
                const int x = col + bounds.left();
                const int sx = x - shadowRect.left();
                quint32 pixel = 0;
                if (shade && sx >= 0 && sx < shadowRect.width()) {
                    const int a = (shade[sx] * strength + 127) / 255;
                    pixel = a == 0 ? 0 : qPremultiply(qRgba(qRed(tint), qGreen(tint), qBlue(tint), a));
                }
                if (src && x >= 0 && x < w) {  // the input over its shadow
                    const QRgb s = src[x];
                    const int keep = 255 - qAlpha(s);
                    auto over = [&](int shift) {
                        return quint32(((s >> shift) & 0xff) + (((pixel >> shift) & 0xff) * keep + 127) / 255) << shift;
                    };
                    pixel = over(0) | over(8) | over(16) | over(24);
                }
                dst[col] = pixel;
            }
        }
    });
    if (inputOrigin) *inputOrigin = -bounds.topLeft();
    return out;
}

namespace {

QImage namedShadowEffect(const QImage& input, const QVariantMap& inputs) {
    const QColor colour = inputs.value(QStringLiteral("inputColor"), QColor(0, 0, 0, 191)).value<QColor>();
    const double radius = inputs.value(QStringLiteral("inputRadius"), 10.0).toDouble();
    const QVariant offsetValue = inputs.value(QStringLiteral("inputOffset"));
    const QPointF offset = offsetValue.userType() == QMetaType::QSizeF
                               ? QPointF(offsetValue.toSizeF().width(), offsetValue.toSizeF().height())
                               : offsetValue.toPointF();
    // The platform's offsets point up; ours point down.
    return ImageFilters::shadowEffect(input, colour, radius, QPointF(offset.x(), -offset.y()));
}

struct NamedFilters {
    std::mutex mutex;
    QHash<QString, ImageFilters::NamedFilter> filters;

    NamedFilters() { restore(); }

    void restore() {
        filters.clear();
        filters.insert(QStringLiteral("CIShadowEffect"), namedShadowEffect);
    }
    static NamedFilters& shared() {
        static NamedFilters table;
        return table;
    }
};

}  // namespace

ImageFilters::NamedFilter ImageFilters::byName(const QString& name) {
    NamedFilters& table = NamedFilters::shared();
    std::lock_guard lock(table.mutex);
    return table.filters.value(name);
}

void ImageFilters::removeNamedFilterForTesting(const QString& name) {
    NamedFilters& table = NamedFilters::shared();
    std::lock_guard lock(table.mutex);
    table.filters.remove(name);
}

void ImageFilters::restoreNamedFiltersForTesting() {
    NamedFilters& table = NamedFilters::shared();
    std::lock_guard lock(table.mutex);
    table.restore();
}

}  // namespace platform
