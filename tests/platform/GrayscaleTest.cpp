#include "platform/Grayscale.h"

#include <QColorSpace>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>

namespace {

// What the grey picture must be: Qt's own conversion of the whole picture, transparent parts first
// laid on white paper.
QImage expectedGray(const QImage& image) {
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_Grayscale8);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    return flat.convertToFormat(QImage::Format_Grayscale8);
}

QImage noise(QSize size, QImage::Format format, bool translucent) {
    QImage image(size, QImage::Format_ARGB32);
    std::mt19937 random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) row[x] = random() | (translucent ? 0u : 0xff000000u);
    }
    return image.convertToFormat(format);
}

// A large picture is made grey in bands: the result is the whole picture's,
// pixel for pixel, whatever its form, colour space or transparency, and bands of odd heights
// (a height no band count divides) lose no row.
TEST(Grayscale, BandsGiveTheWholePicturesGrey) {
    struct Case {
        const char* name;
        QSize size;
        QImage::Format format;
        bool translucent;
        QColorSpace space;
    };
    const std::vector<Case> cases{
        {"screenshot", {1170, 2532}, QImage::Format_RGB32, false, {}},
        {"wide colour", {1179, 2556}, QImage::Format_RGB32, false, QColorSpace(QColorSpace::DisplayP3)},
        {"packed RGB", {1001, 777}, QImage::Format_RGB888, false, {}},
        {"transparent", {900, 1333}, QImage::Format_ARGB32, true, {}},
        {"premultiplied", {640, 997}, QImage::Format_ARGB32_Premultiplied, true, {}},
        {"indexed", {700, 700}, QImage::Format_Indexed8, false, {}},
        {"small", {200, 100}, QImage::Format_RGB32, false, {}},
        {"one column", {1, 300000}, QImage::Format_RGB32, false, {}},
    };
    for (const Case& c : cases) {
        QImage image = noise(c.size, c.format, c.translucent);
        if (c.space.isValid()) image.setColorSpace(c.space);
        const QImage gray = platform::toGray(image);
        const QImage want = expectedGray(image);
        ASSERT_EQ(gray.format(), QImage::Format_Grayscale8) << c.name;
        ASSERT_EQ(gray.size(), want.size()) << c.name;
        int differing = 0;
        for (int y = 0; y < gray.height(); ++y)
            differing += std::memcmp(gray.constScanLine(y), want.constScanLine(y), std::size_t(gray.width())) != 0;
        EXPECT_EQ(differing, 0) << c.name << ": rows unlike the whole picture's grey";
    }
}

}  // namespace
