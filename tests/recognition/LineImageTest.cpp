// The line image the neural reader is given.
#include "platform/recognition/LineImage.h"

#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The reader's image: the line's own background is white and its text black, whatever the colours
// and however big the glyphs (the counters of a big bold "8" are background, not ink).
TEST(ReaderImage, BackgroundWhiteAndTextBlackWhateverTheColours) {
    struct Look {
        QColor background, text;
    };
    for (const Look look : {Look{QColor(255, 59, 48), Qt::white}, Look{QColor(28, 28, 30), QColor(235, 235, 245)},
                            Look{Qt::white, QColor(0, 122, 255)}}) {
        QImage image(420, 200, QImage::Format_RGB32);
        image.fill(look.background);
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(150);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(look.text);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("4808"));
        painter.end();
        const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
        const QRect area = image.rect().adjusted(10, 10, -10, -10);
        const QImage line = platform::LineImage::readerImage(gray, area).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_EQ(line.size(), area.size());
        QImage swatch(1, 1, QImage::Format_RGB32);
        swatch.fill(look.text);
        const int paper = gray.constScanLine(0)[0], text = swatch.convertToFormat(QImage::Format_Grayscale8).constScanLine(0)[0];
        int paperSeen = 0, textSeen = 0;
        for (int y = 0; y < line.height(); ++y)
            for (int x = 0; x < line.width(); ++x) {
                const int source = gray.constScanLine(y + area.top())[x + area.left()];
                if (source == paper) {
                    ++paperSeen;
                    ASSERT_EQ(line.constScanLine(y)[x], 255) << x << "," << y;
                } else if (std::abs(source - text) <= 1) {
                    ++textSeen;
                    ASSERT_LE(line.constScanLine(y)[x], 8) << x << "," << y;
                }
            }
        EXPECT_GT(paperSeen, 0);
        EXPECT_GT(textSeen, 1000);
    }
}

}  // namespace

namespace {

// A box that stops a few pixels short of the picture's edge reaches it only where it cut ink there: a
// terminal's first "$" drawn from x = 1, boxed from x = 3. A box beside blank paper, a box farther in,
// and one at the edge already stay as they are.
struct EdgeCase {
    const char* name;
    QRect glyph;  // dark ink on white, in a 200 x 40 picture
    QRect area;
    QRect reached;
};

class ToPictureEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(ToPictureEdges, ReachesTheEdgeOnlyOverACutGlyph) {
    const EdgeCase& c = GetParam();
    QImage gray(200, 40, QImage::Format_Grayscale8);
    gray.fill(255);
    QPainter painter(&gray);
    painter.fillRect(c.glyph, Qt::black);
    painter.end();
    EXPECT_EQ(platform::LineImage::toPictureEdges(gray, c.area), c.reached);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ToPictureEdges,
    ::testing::Values(EdgeCase{"LeftGlyphCut", {1, 12, 6, 14}, {3, 8, 120, 22}, {0, 8, 123, 22}},
                      EdgeCase{"RightGlyphCut", {193, 12, 6, 14}, {80, 8, 117, 22}, {80, 8, 120, 22}},
                      EdgeCase{"BlankBesideTheBox", {10, 12, 6, 14}, {3, 8, 120, 22}, {3, 8, 120, 22}},
                      EdgeCase{"FartherIn", {4, 12, 6, 14}, {5, 8, 120, 22}, {5, 8, 120, 22}},
                      EdgeCase{"AtTheEdgeAlready", {0, 12, 6, 14}, {0, 8, 120, 22}, {0, 8, 120, 22}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
