// The ink image Tesseract and the word layout read: dark text on white whatever the panel, for large
// bold titles as for ordinary type and for small type on a badge; made in bands, and made again only
// where a rule was painted over, as a whole pass would make it.
#include "platform/recognition/InkImages.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {
using platform::InkImages::normaliseLines;
using platform::InkImages::normalisedInk;
using platform::InkImages::renormalise;

constexpr int kInk = 128;

QImage grayOf(const QImage& image) { return image.convertToFormat(QImage::Format_Grayscale8); }

// Draws `text` at `pixelSize` with its baseline at `baseline`; returns the line's box (ascent to descent).
QRect drawText(QImage& image, const QString& text, int pixelSize, bool bold, QPoint baseline, const QColor& colour) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(baseline, text);
    const QFontMetrics m(font);
    return {baseline.x(), baseline.y() - m.ascent(), m.horizontalAdvance(text), m.height()};
}

// Of the pixels that are clearly text in `gray` (darker than the middle), the share that is ink in `ink`.
double solidShare(const QImage& gray, const QImage& ink, const QRect& area) {
    int text = 0, solid = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (gray.constScanLine(y)[x] < 64) {
                ++text;
                solid += ink.constScanLine(y)[x] < kInk;
            }
    return text ? double(solid) / text : 0;
}

int inkPixels(const QImage& ink, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += ink.constScanLine(y)[x] < kInk;
    return n;
}

TEST(TallLines, ABoldTitleComesOutSolidWhereTheFixedWindowLeftItHollow) {
    QImage image(1170, 220, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect line = drawText(image, QStringLiteral("Налаштування"), 102, true, QPoint(60, 150), Qt::black);
    const QImage gray = grayOf(image);
    QImage ink = normalisedInk(gray);
    // The fault this guards against: the fixed window's median is the strokes themselves.
    ASSERT_LT(solidShare(gray, ink, line), 0.8);
    normaliseLines(ink, gray, {line});
    EXPECT_GT(solidShare(gray, ink, line), 0.97);
    // Paper stays paper.
    EXPECT_EQ(inkPixels(ink, QRect(0, 0, 1170, line.top() - 4)), 0);
}

TEST(TallLines, PosterTypeComesOutSolidToo) {
    // A line over 400 px tall: its window is taken on a reduced copy (OpenCV refuses such a median).
    QImage image(1400, 620, QImage::Format_RGB32);
    image.fill(QColor(250, 236, 210));
    const QRect line = drawText(image, QStringLiteral("SALE"), 360, true, QPoint(40, 450), QColor(30, 20, 20));
    ASSERT_GT(line.height(), 400);
    const QImage gray = grayOf(image);
    QImage ink = normalisedInk(gray);
    ASSERT_LT(solidShare(gray, ink, line), 0.8);
    normaliseLines(ink, gray, {line & gray.rect()});
    EXPECT_GT(solidShare(gray, ink, line & gray.rect()), 0.97);
}

TEST(TallLines, LinesOfOrdinaryTypeKeepTheFixedWindowsInk) {
    QImage image(1170, 120, QImage::Format_RGB32);
    image.fill(QColor(233, 233, 235));
    const QRect line = drawText(image, QStringLiteral("Режим польоту Вимкнено"), 51, false, QPoint(60, 80),
                                QColor(20, 20, 22));
    const QImage gray = grayOf(image);
    const QImage fixed = normalisedInk(gray);
    QImage ink = fixed;
    normaliseLines(ink, gray, {line});
    EXPECT_EQ(ink, fixed);
}

TEST(TallLines, SmallTypeOnABadgeIsNotJoinedByTheBadgesRim) {
    // Today's date on a red disc little wider than the line found around its digits.
    QImage image(400, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 59, 48));
        p.drawEllipse(QPoint(200, 120), 57, 57);
    }
    const QRect digits = drawText(image, QStringLiteral("16"), 58, true, QPoint(166, 141), Qt::white);
    const QRect line(139, 82, 122, 76);
    ASSERT_GE(line.height(), digits.height());
    const QImage gray = grayOf(image);
    const QImage fixed = normalisedInk(gray);
    QImage ink = fixed;
    normaliseLines(ink, gray, {line});
    // A window as tall as the line would take the rim's whole arc for ink beside the digits.
    EXPECT_EQ(ink, fixed);
}

// A phone screen's worth of panels, bubbles, rules and text of several sizes, light and dark.
QImage busyScreen() {
    QImage image(390, 1100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.fillRect(0, 0, 390, 240, QColor(28, 28, 30));
        p.fillRect(20, 300, 350, 90, QColor(0, 122, 255));
        p.fillRect(0, 520, 390, 1, QColor(200, 200, 200));
        p.fillRect(0, 700, 390, 400, QColor(242, 242, 247));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(52, 199, 89));
        p.drawEllipse(QPoint(330, 820), 40, 40);
    }
    drawText(image, QStringLiteral("Settings"), 44, true, QPoint(24, 120), Qt::white);
    drawText(image, QStringLiteral("Are you home yet?"), 17, false, QPoint(36, 350), Qt::white);
    drawText(image, QStringLiteral("DATABASE_URL=postgres://svc"), 13, false, QPoint(4, 500), Qt::black);
    drawText(image, QStringLiteral("Privacy and Security"), 17, false, QPoint(24, 780), QColor(60, 60, 67));
    drawText(image, QStringLiteral("AB"), 30, true, QPoint(306, 832), Qt::white);
    drawText(image, QStringLiteral("Last updated 08:15"), 12, false, QPoint(24, 1060), QColor(142, 142, 147));
    return grayOf(image);
}

TEST(InkBands, AnyNumberOfBandsGivesTheWholePassesInk) {
    const QImage gray = busyScreen();
    const QImage whole = normalisedInk(gray, 1);
    for (int bands : {2, 3, 4, 7, 0}) EXPECT_EQ(normalisedInk(gray, bands), whole) << bands << " bands";
}

TEST(InkBands, InkMadeAgainAroundErasedRulesIsTheErasedPicturesInk) {
    // A window's frame at the left edge, a rule across the screen and one inside a panel, painted
    // over in the paper beside them.
    const std::vector<QRect> rules{{0, 0, 2, 1100}, {0, 520, 390, 1}, {40, 700, 1, 120}};
    QImage framed = busyScreen();
    {
        QPainter p(&framed);
        p.fillRect(rules[0], Qt::black);
        p.fillRect(rules[2], QColor(90, 90, 90));
    }
    QImage erased = framed;
    {
        QPainter p(&erased);
        p.fillRect(rules[0], Qt::white);
        p.fillRect(rules[1], Qt::white);
        p.fillRect(rules[2], QColor(242, 242, 247));
    }
    QImage ink = normalisedInk(framed);
    ASSERT_NE(ink, normalisedInk(erased));
    renormalise(ink, erased, rules);
    EXPECT_EQ(ink, normalisedInk(erased));
}

}  // namespace
