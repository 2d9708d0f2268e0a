/*
 * Filters go through an installed table function when one is set, and through a built-in switch
 * otherwise. Bar tiles filter a single cached reduction of the current image, with their own
 * edge-carried blur when no table is installed. Device frames are painted on a transparent canvas
 * in a fixed order: a blurred shadow, the body and its outline, the photo clipped to the screen,
 * then the details. Frame thumbnails scale a frame rendered around a solid grey image into a
 * canvas of the requested size.
 */
#include "FilterService.h"

#include "DeviceFrameGeometry.h"

#include "editor/ImageResizers.h"
#include "platform/ImageCanvas.h"
#include "platform/ImageFilters.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <opencv2/imgproc.hpp>

#include <atomic>
#include <cmath>

namespace lumaveil {
namespace {

using platform::ImageFilters;
using Effect = ImageFilters::PhotoEffect;

// A null pointer means the built-in switch is used. The pointer is atomic, so a store and a load
// on different threads do not race.
std::atomic<FilterService::Table> installedTable{nullptr};

// Each tile would otherwise reduce a big photo again; the bar's eleven tiles share one reduction. Main thread
// only, as the tiles are.
QImage reducedForTiles(const QImage& image) {
    // The cache lives in function statics, so it holds a single reduction, keyed by the image's
    // cache key. A new image replaces it, and a null reduction is retried on the next call.
    static qint64 cachedKey = 0;
    static QImage cachedReduction;
    if (image.cacheKey() != cachedKey || cachedReduction.isNull()) {
        cachedReduction = resizedToHeight(image, FilterService::tileSourceHeight);
        cachedKey = image.cacheKey();
    }
    return cachedReduction;
}

// The tool's blur as it looks on the photo, at the tile's size: the radius shrinks with the reduction, and
// the edges are carried outwards first so the cut-back result keeps the picture's colour to its rim
// instead of fading into the bar.
QImage tileBlur(const QImage& reduced, double reduction) {
    // A tile shows the photo reduced, so the radius shrinks by the same ratio: a reduction of 0.05
    // turns a radius r into 0.05 r.
    const double radius = FilterService::gaussianRadius * reduction;
    const int margin = ImageFilters::gaussianBlurMargin(radius);
    // Premultiplied 32-bit pixels match CV_8UC4's four bytes per pixel. The Mat only views input's
    // pixels, and copyMakeBorder reads them without writing.
    const QImage input = reduced.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const cv::Mat view(input.height(), input.width(), CV_8UC4, const_cast<uchar*>(input.constBits()),
                       size_t(input.bytesPerLine()));
    cv::Mat carried;
    // The edge pixels are repeated outward by margin on every side, so the blur meets copies of
    // the rim instead of transparency.
    cv::copyMakeBorder(view, carried, margin, margin, margin, margin, cv::BORDER_REPLICATE);
    // padded wraps carried's buffer and is used only while carried is alive in this function.
    const QImage padded(carried.data, carried.cols, carried.rows, int(carried.step),
                        QImage::Format_ARGB32_Premultiplied);
    const QImage blurred = ImageFilters::gaussianBlur(padded, radius);
    if (blurred.isNull()) return {};
    // The crop assumes the blurred image is centred on the padded one. With a margin of 12 and an
    // 80 × 60 input, the padded image is 104 × 84 and the crop starts at (12, 12).
    const QPoint origin((blurred.width() - input.width()) / 2, (blurred.height() - input.height()) / 2);
    // copy returns independent pixels, so nothing returned points into carried, which is freed on
    // return.
    return blurred.copy(QRect(origin, input.size()));
}

QColor grey(double level, double alpha = 1) {
    const int v = int(std::lround(255 * level));
    return QColor(v, v, v, int(std::lround(255 * alpha)));
}

}  // namespace

QImage FilterService::filterTable(const QImage& source, FilterOption option) {
    // An installed table handles every option, the original included.
    if (const Table table = installedTable.load()) return table(source, option);
    switch (option) {
    case FilterOption::original: return source;
    case FilterOption::gaussianBlur: return ImageFilters::gaussianBlurReduced(source, gaussianRadius);
    case FilterOption::noir: return ImageFilters::photoEffect(source, Effect::noir);
    case FilterOption::fade: return ImageFilters::photoEffect(source, Effect::fade);
    case FilterOption::instant: return ImageFilters::photoEffect(source, Effect::instant);
    case FilterOption::mono: return ImageFilters::photoEffect(source, Effect::mono);
    case FilterOption::sepiaTone: return ImageFilters::sepiaTone(source, sepiaIntensity);
    case FilterOption::process: return ImageFilters::photoEffect(source, Effect::process);
    case FilterOption::tonal: return ImageFilters::photoEffect(source, Effect::tonal);
    case FilterOption::transfer: return ImageFilters::photoEffect(source, Effect::transfer);
    case FilterOption::hexagonal: return ImageFilters::hexagonalPixellate(source, hexagonScale, hexagonCenter(source));
    }
    // This is reached only by a value outside the enum's cases, which yields a null image.
    return {};
}

QPointF FilterService::hexagonCenter(const QImage& source) {
    return QPointF(hexagonAnchor, source.height() - hexagonAnchor);
}

void FilterService::setFilterTable(Table table) { installedTable.store(table); }

std::optional<QImage> FilterService::filteredImage(const QImage& image, FilterOption option) {
    // The original option, a null input and a null filter result all give no image.
    if (option == FilterOption::original || image.isNull()) return std::nullopt;
    QImage result = filterTable(image, option);
    if (result.isNull()) return std::nullopt;
    // A pixel ratio of 1 makes the result's logical size equal to its pixel size, whatever ratio
    // the filter left on it.
    result.setDevicePixelRatio(1.0);
    return result;
}

std::optional<QImage> FilterService::tileThumbnail(const QImage& currentImage, FilterOption option) {
    if (currentImage.isNull()) return std::nullopt;
    const QImage reduced = reducedForTiles(currentImage);
    // The original tile is the reduction itself and skips any installed table.
    if (option == FilterOption::original) return reduced;
    // The tile's own blur is used only without an installed table. A 3000-pixel-high image reduced
    // to 150 gives a ratio of 0.05.
    const bool ownBlur = option == FilterOption::gaussianBlur && !installedTable.load();
    QImage result = ownBlur ? tileBlur(reduced, double(reduced.height()) / currentImage.height())
                            : filterTable(reduced, option);
    if (result.isNull()) return std::nullopt;
    // The tile keeps the reduction's pixel ratio so it draws at the same logical size as the
    // original tile.
    result.setDevicePixelRatio(reduced.devicePixelRatio());
    return result;
}

// Alpha is forced to 255 before filling the alpha-less format.
QImage FilterService::solidImage(const QColor& colour, QSize size) {
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_RGB32);
    QColor opaque = colour;
    opaque.setAlpha(255);
    image.fill(opaque);
    return image;
}

QImage FilterService::renderDeviceFrame(const QImage& image, DeviceFrameOption option, double canvasHeight) {
    const DeviceFrameGeometry g(option, canvasHeight);
    QImage canvas = platform::ImageCanvas::allocate(g.pixelSize());
    if (canvas.isNull()) return {};
    canvas.fill(Qt::transparent);

    // The shadow: the body's coverage, moved down and blurred (sigma = half the blur), at a quarter of the
    // resolution since it is soft anyway; drawn first so the body covers it.
    {
        constexpr int reduce = 4;
        // Rounding up covers every canvas pixel: a 479-pixel width gives (479 + 3) / 4 = 120 mask
        // pixels.
        const QSize maskSize((canvas.width() + reduce - 1) / reduce, (canvas.height() + reduce - 1) / reduce);
        QImage mask(maskSize, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing);
        // Scaling before translating lets the body path and its offset stay in canvas units while
        // landing on the quarter-size mask.
        mp.scale(1.0 / reduce, 1.0 / reduce);
        mp.translate(g.shadowOffset());
        mp.fillPath(g.bodyPath(), Qt::black);
        mp.end();
        // Only the coverage is blurred, so the alpha channel is copied into a single-channel
        // matrix.
        cv::Mat alpha(maskSize.height(), maskSize.width(), CV_8UC1);
        for (int y = 0; y < maskSize.height(); ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
            uchar* dst = alpha.ptr<uchar>(y);
            for (int x = 0; x < maskSize.width(); ++x) dst[x] = uchar(qAlpha(src[x]));
        }
        // The blur is halved for sigma and divided by 4 for the mask scale, with a floor of 0.1. A
        // body 406 wide gives a blur of 32.5, sigma 16.2 in the canvas, and about 4.06 on the
        // mask.
        const double sigma = std::max(g.shadowBlur() / 2 / reduce, 0.1);
        // A constant border treats everything outside the mask as zero, so the shadow fades out at
        // the canvas edge.
        cv::GaussianBlur(alpha, alpha, cv::Size(0, 0), sigma, sigma, cv::BORDER_CONSTANT);
        for (int y = 0; y < maskSize.height(); ++y) {
            const uchar* src = alpha.ptr<uchar>(y);
            QRgb* dst = reinterpret_cast<QRgb*>(mask.scanLine(y));
            // Coverage is scaled to at most 89 with rounding: full coverage 255 becomes 89 and 128
            // becomes 45. The colour stays black, which is valid premultiplied.
            for (int x = 0; x < maskSize.width(); ++x) dst[x] = qRgba(0, 0, 0, (src[x] * DeviceFrameGeometry::shadowAlpha255 + 127) / 255);
        }
        QPainter cp(&canvas);
        cp.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawing the mask 4 times larger may reach up to 3 pixels past the canvas, and the
        // painter cuts that off.
        cp.drawImage(QRectF(0, 0, maskSize.width() * reduce, maskSize.height() * reduce), mask);
    }

    QPainter p(&canvas);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QPainterPath body = g.bodyPath();
    p.fillPath(body, deviceFrameColor(option));
    // The outline is centred on the body's edge, so half of it lies over the fill painted just
    // before.
    p.strokePath(body, QPen(g.outlineColour(), g.outlineWidth()));

    const QPainterPath screen = g.screenPath();
    p.save();
    // The clip keeps the cover rectangle's overflow inside the rounded screen. The black fill
    // shows wherever the photo is missing or transparent.
    p.setClipPath(screen);
    p.fillPath(screen, Qt::black);
    if (!image.isNull()) {
        const QRectF cover = g.coverRect(image.deviceIndependentSize());
        // Reduced first with area averaging: a straight scaled draw of a 4096-pixel photo would alias.
        const QSize target(std::max(1, int(std::ceil(cover.width()))), std::max(1, int(std::ceil(cover.height()))));
        const QImage fitted = image.size() == target ? image
                                                     : image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(cover, fitted);
    }
    p.restore();

    // The details come after the restore, so they are drawn without the screen clip and over the
    // photo.
    for (const DeviceFrameGeometry::Detail& detail : g.details()) {
        if (detail.ring) p.strokePath(detail.path, QPen(detail.colour, detail.lineWidth));
        else p.fillPath(detail.path, detail.colour);
    }
    p.end();
    return canvas;
}

QImage FilterService::frameThumbnail(DeviceFrameOption option, double width, double height, qreal scale) {
    // A scale of 0 or less takes the primary screen's ratio, or 1 when there is no application or
    // screen.
    if (scale <= 0) scale = qGuiApp && qGuiApp->primaryScreen() ? qGuiApp->primaryScreen()->devicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(width * scale)), int(std::ceil(height * scale)));
    if (pixels.isEmpty()) return {};
    // Every call renders a full frame at canvas height 400 around a 400 × 860 light grey image;
    // nothing is cached.
    const QImage device = renderDeviceFrame(solidImage(grey(0.85), QSize(400, 860)), option, 400);
    QImage thumbnail(pixels, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    thumbnail.setDevicePixelRatio(scale);
    QPainter p(&thumbnail);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The device is fitted to the thumbnail's height and centred across. A modern phone renders
    // about 192 × 400, so a 100-high thumbnail shows it 48 wide; a narrower thumbnail cuts the
    // sides.
    const double deviceWidth = height * device.width() / std::max(1, device.height());
    p.drawImage(QRectF((width - deviceWidth) / 2, 0, deviceWidth, height), device);
    p.end();
    return thumbnail;
}

}  // namespace lumaveil
