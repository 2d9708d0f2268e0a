// Initials on an avatar's disc: the detector's box around them takes in the disc's rim and the page
// at its corners, which must not reach the reader as letters; a line of plain text is left alone.
#include "platform/recognition/DiscLetters.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>

namespace {

struct Avatar {
    QImage gray;
    QRect area;     // the detector's box: the letters with a margin, its corners off the disc
    QRect letters;  // the letters' ink
};

Avatar drawAvatar(const QString& initials, QColor disc, QColor page) {
    QImage image(240, 200, QImage::Format_RGB32);
    image.fill(page);
    const QRect circle(60, 40, 120, 120);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(42);
    font.setBold(true);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        p.drawEllipse(circle);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(circle, Qt::AlignCenter, initials);
    }
    Avatar a;
    a.gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The letters: white pixels well inside the disc.
    int l = INT_MAX, t = INT_MAX, r = -1, b = -1;
    const QPoint c = circle.center();
    for (int y = circle.top(); y <= circle.bottom(); ++y)
        for (int x = circle.left(); x <= circle.right(); ++x)
            if ((x - c.x()) * (x - c.x()) + (y - c.y()) * (y - c.y()) < 52 * 52 && qGray(image.pixel(x, y)) > 200)
                l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    a.letters = QRect(QPoint(l, t), QPoint(r, b));
    a.area = QRect(QPoint(circle.left() + 4, a.letters.top() - 14), QPoint(circle.right() - 4, a.letters.bottom() + 14));
    return a;
}

// The grey the recogniser sees for `colour`.
int greyOf(QColor colour) {
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(colour);
    return one.convertToFormat(QImage::Format_Grayscale8).constScanLine(0)[0];
}

// Marks far from the disc's colour in `area` that reach its edge.
int edgeMarks(const QImage& gray, const QRect& area, int disc) {
    int count = 0;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y : {area.top(), area.bottom()}) count += std::abs(qGray(gray.pixel(x, y)) - disc) > 40;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x : {area.left(), area.right()}) count += std::abs(qGray(gray.pixel(x, y)) - disc) > 40;
    return count;
}

int whiteIn(const QImage& gray, const QRect& r) {
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) count += qGray(gray.pixel(x, y)) > 200;
    return count;
}

TEST(DiscLetters, TheRimAndPageAroundInitialsGoAndTheLettersStay) {
    for (const auto& [initials, disc, page] : {std::tuple{"ОД", QColor(88, 86, 214), QColor(Qt::white)},
                                               std::tuple{"ЮШ", QColor(175, 82, 222), QColor(Qt::black)},
                                               std::tuple{"KB", QColor(52, 199, 89), QColor(Qt::white)}}) {
        SCOPED_TRACE(initials);
        Avatar a = drawAvatar(QString::fromUtf8(initials), disc, page);
        const int discGrey = greyOf(disc);
        ASSERT_GT(edgeMarks(a.gray, a.area, discGrey), 0) << "the box takes in the rim";
        const int letters = whiteIn(a.gray, a.letters);
        ASSERT_TRUE(platform::DiscLetters::clean(a.gray, a.area));
        EXPECT_EQ(edgeMarks(a.gray, a.area, discGrey), 0);
        EXPECT_EQ(whiteIn(a.gray, a.letters), letters) << "a letter was painted over";
    }
}

TEST(DiscLetters, PlainLinesAndButtonsAreLeftAlone) {
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(20, 70, QStringLiteral("OK"));  // on the page
        p.fillRect(QRect(200, 20, 180, 80), QColor(0, 122, 255));
        p.setPen(Qt::white);
        p.drawText(QRect(200, 20, 180, 80), Qt::AlignCenter, QStringLiteral("Pay"));  // in a button
    }
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const QImage before = gray;
    EXPECT_FALSE(platform::DiscLetters::clean(gray, QRect(10, 30, 80, 52)));
    EXPECT_FALSE(platform::DiscLetters::clean(gray, QRect(250, 35, 80, 50)));
    EXPECT_EQ(gray, before);
}

TEST(DiscLetters, ClearEdgeMarksKeepsWhatStandsApartFromTheEdge) {
    QImage ink(100, 60, QImage::Format_Grayscale8);
    ink.fill(255);
    for (int y = 0; y < 60; ++y) ink.scanLine(y)[2] = 0;  // a rim's arc along the left edge
    for (int y = 20; y < 40; ++y)
        for (int x = 40; x < 50; ++x) ink.scanLine(y)[x] = 0;  // a letter
    platform::DiscLetters::clearEdgeMarks(ink, QRect(2, 0, 98, 60));
    EXPECT_EQ(ink.scanLine(30)[2], 255);
    EXPECT_EQ(ink.scanLine(30)[45], 0);
}

struct InitialsCase {
    const char* read;
    const char* shown;
};

class Initials : public ::testing::TestWithParam<InitialsCase> {};

// Small letters read on a disc are its capitals; a longer word, a word with a capital and a number
// stay as read.
TEST_P(Initials, AreCapitals) {
    platform::RecognizedWord word{QString::fromUtf8(GetParam().read), {}, 90, {}};
    for (const QChar c : word.text) word.symbols.push_back({QString(c), {}});
    platform::DiscLetters::asInitials(word);
    EXPECT_EQ(word.text, QString::fromUtf8(GetParam().shown));
    QString symbols;
    for (const auto& s : word.symbols) symbols += s.text;
    EXPECT_EQ(symbols, word.text);
}

INSTANTIATE_TEST_SUITE_P(Table, Initials,
                         ::testing::Values(InitialsCase{"од", "ОД"}, InitialsCase{"юш", "ЮШ"}, InitialsCase{"é", "É"},
                                           InitialsCase{"Од", "Од"}, InitialsCase{"word", "word"},
                                           InitialsCase{"42", "42"}));

}  // namespace
