#include "GradientPictures.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <mutex>

// The resources live in a static library, so the linker needs a reference to keep them.
static void initGradientResources() {
    Q_INIT_RESOURCE(gradients);
}

namespace {

QString resourcePath(const QString& name) {
    initGradientResources();
    return QStringLiteral(":/gradients/%1.svg").arg(name);
}

// 8 x 8 ordered dither thresholds, (i + 0.5) / 64.
constexpr std::array<int, 64> bayer8{0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
                                     12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
                                     3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
                                     15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};

// 16 bits down to 8 with the threshold of the pixel's place in the dither matrix.
int dithered(int value16, int threshold) {
    // value16 / 257 is the exact level; the threshold decides when its fraction rounds up.
    const int scaled = value16 * 128 + threshold * 257 * 2 + 257;  // (v + (t + 0.5) / 64 * 257) * 128
    return std::min(255, scaled / (257 * 128));
}

QImage ditheredTo8Bits(const QImage& deep) {
    QImage out(deep.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return {};
    for (int y = 0; y < deep.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgba64*>(deep.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < deep.width(); ++x) {
            const int t = bayer8[size_t((y % 8) * 8 + x % 8)];
            const QRgba64 p = src[x];
            // The gradients are opaque; a partly covered pixel keeps its plain alpha.
            const int a = p.alpha() == 65535 ? 255 : p.alpha8();
            dst[x] = qRgba(std::min(a, dithered(p.red(), t)), std::min(a, dithered(p.green(), t)),
                           std::min(a, dithered(p.blue(), t)), a);
        }
    }
    return out;
}

}  // namespace

namespace lumaveil {

bool GradientPictures::exists(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && QFile::exists(resourcePath(name));
}

QImage GradientPictures::picture(const QString& name) {
    // Every tool starts with the first gradient at this size: render each once.
    static std::mutex mutex;
    static QHash<QString, QImage> cache;
    std::lock_guard lock(mutex);
    if (const auto found = cache.constFind(name); found != cache.constEnd()) return *found;
    if (!exists(name)) return {};
    QSvgRenderer renderer(resourcePath(name));
    QSize size = renderer.defaultSize();
    if (size.isEmpty()) return {};
    size.scale(longerSide, longerSide, Qt::KeepAspectRatio);
    const QImage rendered = picture(name, size);
    if (!rendered.isNull()) cache.insert(name, rendered);
    return rendered;
}

QImage GradientPictures::picture(const QString& name, const QSize& pixelSize) {
    if (pixelSize.isEmpty() || !exists(name)) return {};
    QSvgRenderer renderer(resourcePath(name));
    if (!renderer.isValid()) return {};
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    QImage deep(pixelSize, QImage::Format_RGBA64_Premultiplied);
    if (deep.isNull()) return {};
    deep.fill(Qt::transparent);
    QPainter painter(&deep);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixelSize)));
    painter.end();
    return ditheredTo8Bits(deep);
}

}  // namespace lumaveil
