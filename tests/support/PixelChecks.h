#pragma once
// Small generated images and whole-image pixel comparisons for the renderer tests.

#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace testsupport {

// An opaque image of one grey level (RGB32, as a decoded screenshot arrives).
inline QImage flatGrey(int level = 128, int w = 200, int h = 100) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(level, level, level));
    return image;
}

// An opaque image whose pixel (x, y) is `level(x, y)` in every channel.
inline QImage greyPattern(int w, int h, const std::function<int(int x, int y)>& level) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = level(x, y);
            image.setPixel(x, y, qRgb(v, v, v));
        }
    return image;
}

inline QString rgbaText(QRgb c) {
    return QStringLiteral("(%1,%2,%3,%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

// Compares every pixel with `expected(x, y)`; reports the count and the first few differences.
inline ::testing::AssertionResult pixelsMatch(const QImage& image, const std::function<QRgb(int x, int y)>& expected) {
    if (image.isNull()) return ::testing::AssertionFailure() << "null image";
    int bad = 0;
    QString first;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb got = image.pixel(x, y);
            const QRgb want = expected(x, y);
            if (got == want) continue;
            if (++bad <= 3)
                first += QStringLiteral(" (%1,%2): got %3 want %4;").arg(x).arg(y).arg(rgbaText(got), rgbaText(want));
        }
    if (bad == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << bad << " pixels differ:" << first.toStdString();
}

// The 8-bit result of painting `colour` at opacity `alpha` over the opaque `under`, to the nearest level.
inline QRgb blend(QRgb under, QRgb colour, double alpha) {
    auto mix = [&](int a, int b) { return int(std::lround(a * (1 - alpha) + b * alpha)); };
    return qRgb(mix(qRed(under), qRed(colour)), mix(qGreen(under), qGreen(colour)), mix(qBlue(under), qBlue(colour)));
}

// Whether every channel of `got` is within `tolerance` of `want`.
inline bool near(QRgb got, QRgb want, int tolerance) {
    return std::abs(qRed(got) - qRed(want)) <= tolerance && std::abs(qGreen(got) - qGreen(want)) <= tolerance &&
           std::abs(qBlue(got) - qBlue(want)) <= tolerance && std::abs(qAlpha(got) - qAlpha(want)) <= tolerance;
}

}  // namespace testsupport
