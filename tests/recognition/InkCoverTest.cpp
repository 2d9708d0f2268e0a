// Word boxes grown to their ink: on small drawn lines whose every word's true ink box is known, a
// reader's box cut short (a mid-grey threshold, a cut through the last glyph, an italic overhang)
// grows to cover all of its word's ink and takes nothing of its neighbour's.
#include "platform/recognition/InkCover.h"
#include "support/TextPage.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <random>
#include <gtest/gtest.h>

namespace {

// A word and the point its baseline starts at; draw paints it there on the shared picture, and
// trueInk paints it alone at the same point, so both see the same glyph placement.
struct DrawnWord {
    QString text;
    QPoint at;  // baseline origin
};

// How a case's text looks; midGreyInk reads the paper and ink colours as grey levels, so light ink
// on dark paper is measured the same way as dark on light.
struct Look {
    int pixelSize = 32;
    bool italic = false;
    QColor paper = Qt::white;
    QColor ink = Qt::black;
    bool noisy = false;  // a photo's grain behind the text
};

// Every helper takes its font from here, so the drawn line, each word's true ink and the advance
// used by LastGlyphHalved all agree.
QFont fontFor(const Look& look) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(look.pixelSize);
    font.setItalic(look.italic);
    return font;
}

// The grain generator is seeded with a fixed 7, so each run draws the same noise. Noise also turns
// a coloured paper grey, since each pixel is rewritten as qRgb(v, v, v).
QImage paper(QSize size, const Look& look) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(look.paper);
    if (look.noisy) {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> grain(-6, 6);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // A shift of -6..6 on the pixel's grey level, clamped to 0..255: paper level 200
                // becomes a value in 194..206.
                const int v = std::clamp(qGray(row[x]) + grain(random), 0, 255);
                row[x] = qRgb(v, v, v);
            }
        }
    }
    return image;
}

// The box of every pixel the word's drawing touched, its faintest rim included.
QRect trueInk(QSize size, const Look& look, const DrawnWord& word) {
    return testsupport::drawnInk(size, fontFor(look), word.text, word.at);
}

// The box of the pixels darker than mid-grey: what a fixed threshold sees of the word.
QRect midGreyInk(const QImage& gray, const QRect& area, const Look& look) {
    // A pixel counts when its distance from the paper level is more than half the paper-to-ink
    // distance. With white paper (255) and black ink (0), (255 - v) * 2 > 255 holds for v up to
    // 127.
    const int paperLevel = qGray(look.paper.rgb()), inkLevel = qGray(look.ink.rgb());
    // Starts null; the first pixel that passes becomes the box. If none passes, the result stays
    // empty, which the test asserts against.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (std::abs(qGray(gray.pixel(x, y)) - paperLevel) * 2 > std::abs(inkLevel - paperLevel))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The grey picture the cover reads, and each word's true ink box, in the same order as the words.
struct Drawn {
    QImage gray;
    std::vector<QRect> ink;
};

Drawn draw(QSize size, const Look& look, const std::vector<DrawnWord>& words) {
    QImage image = paper(size, look);
    QPainter painter(&image);
    painter.setFont(fontFor(look));
    painter.setPen(look.ink);
    for (const DrawnWord& w : words) painter.drawText(w.at, w.text);
    // Ends the painting before the image is converted, so the conversion sees every drawn word.
    painter.end();
    Drawn d{image.convertToFormat(QImage::Format_Grayscale8), {}};
    // Each word's ink is measured on its own drawing, so a word's box never includes a neighbour's
    // pixels, even when the words are one pixel apart.
    for (const DrawnWord& w : words) d.ink.push_back(trueInk(size, look, w));
    return d;
}

// Builds a line from the given boxes, confidence 90 for each word. Each character gets an equal
// slice of its word's width: a box at x 10, 50 wide, for "abc" gives slices 10-25, 26-42 and
// 43-59. The last slice ends at the box's right edge.
platform::RecognizedLine lineOf(const std::vector<DrawnWord>& words, const std::vector<QRect>& boxes) {
    platform::RecognizedLine line;
    for (std::size_t i = 0; i < words.size(); ++i) {
        platform::RecognizedWord w;
        w.text = words[i].text;
        w.box = boxes[i];
        w.confidence = 90;
        const int n = int(w.text.size());
        for (int k = 0; k < n; ++k) {
            const int x0 = boxes[i].left() + boxes[i].width() * k / n, x1 = boxes[i].left() + boxes[i].width() * (k + 1) / n;
            w.symbols.push_back({w.text.mid(k, 1), QRect(x0, boxes[i].top(), x1 - x0, boxes[i].height())});
        }
        line.words.push_back(w);
        line.box |= boxes[i];
    }
    return line;
}

// How a reader's box falls short of the word's ink.
enum class Cut { MidGrey, LastGlyphHalved, BothEndsShaved, BottomShaved };

// Makes the box a reader would report, short of the true ink. The shaving cuts take max(2, h / 8)
// pixels: ink 24 tall loses 3.
QRect cutBox(const Drawn& d, const std::vector<DrawnWord>& words, std::size_t i, const Look& look, Cut cut) {
    const QRect ink = d.ink[i];
    const int h = ink.height();
    switch (cut) {
        case Cut::MidGrey: return midGreyInk(d.gray, ink, look);
        case Cut::LastGlyphHalved: {
            // Through the middle of the last glyph, drawn alone where the word puts it.
            const QString& text = words[i].text;
            // The advance of every glyph but the last gives the last glyph's origin, so drawing it
            // alone there finds its ink exactly where the word put it.
            const int advance = QFontMetrics(fontFor(look)).horizontalAdvance(text.chopped(1));
            const QRect last = trueInk(d.gray.size(), look, {text.right(1), words[i].at + QPoint(advance, 0)});
            return QRect(ink.topLeft(), QPoint(last.center().x(), ink.bottom()));
        }
        // Cuts both ends, where an italic's overhang reaches past its advance.
        case Cut::BothEndsShaved: return ink.adjusted(std::max(2, h / 8), 0, -std::max(2, h / 8), 0);
        case Cut::BottomShaved: return ink.adjusted(0, 0, 0, -std::max(2, h / 8));
    }
    // Reached only by a value outside the enum's four; the ink box is returned uncut.
    return ink;
}

struct Case {
    const char* name;
    QSize size;
    Look look;
    std::vector<DrawnWord> words;
    Cut cut;
};

class InkCoverCases : public ::testing::TestWithParam<Case> {};

TEST_P(InkCoverCases, aGrownBoxHoldsAllOfItsWordsInkAndNoneOfItsNeighbours) {
    const Case& c = GetParam();
    const Drawn d = draw(c.size, c.look, c.words);
    std::vector<QRect> boxes;
    for (std::size_t i = 0; i < c.words.size(); ++i) boxes.push_back(cutBox(d, c.words, i, c.look, c.cut));
    // A cut that left no pixel at all would give the cover nothing to grow from, so the case stops
    // here.
    for (std::size_t i = 0; i < c.words.size(); ++i) ASSERT_FALSE(boxes[i].isEmpty()) << c.words[i].text.toStdString();
    std::vector<platform::RecognizedLine> lines{lineOf(c.words, boxes)};
    // Grows the boxes in place; the checks below read the same line back.
    platform::InkCover::coverWords(lines, d.gray);
    const auto& words = lines.front().words;
    ASSERT_EQ(words.size(), c.words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const QRect& box = words[i].box;
        SCOPED_TRACE(c.words[i].text.toStdString());
        EXPECT_TRUE(box.contains(d.ink[i])) << "ink " << d.ink[i].x() << "," << d.ink[i].y() << " " << d.ink[i].width()
                                            << "x" << d.ink[i].height() << " box " << box.x() << "," << box.y() << " "
                                            << box.width() << "x" << box.height();
        EXPECT_TRUE(d.gray.rect().contains(box));
        // Ink and a margin, not the page: at most a glyph's rim and the margin more on any side.
        const int slack = 2 + d.ink[i].height() / 10;
        EXPECT_TRUE(d.ink[i].adjusted(-slack, -slack, slack, slack).contains(box));
        for (std::size_t j = 0; j < words.size(); ++j) {
            if (j == i) continue;
            EXPECT_FALSE(box.intersects(d.ink[j])) << "takes ink of " << c.words[j].text.toStdString();
        }
        // The first symbol's left and the last symbol's right must move with the grown word box.
        EXPECT_EQ(words[i].symbols.front().box.left(), box.left());
        EXPECT_EQ(words[i].symbols.back().box.right(), box.right());
    }
    // The line box must be rebuilt from the grown words. The words run left to right, so the first
    // and last words span it.
    EXPECT_EQ(lines.front().box, words.front().box | words.back().box);
}

const Look plain{};
const Look italic{.italic = true};
const Look large{.pixelSize = 150};
// Light ink on near-black paper: the ink's grey level is above the paper's.
const Look dark{.paper = QColor(28, 28, 30), .ink = QColor(235, 235, 245)};
const Look onColour{.paper = QColor(0, 122, 255), .ink = Qt::white};
// A tinted photo background with grain; the ink is only a little darker than the paper's noise
// range allows at a fixed threshold.
const Look grainy{.pixelSize = 60, .paper = QColor(200, 190, 170), .ink = QColor(40, 30, 20), .noisy = true};

// Each case is named by its name field, so a failure reports it as, for example,
// WordBoxes/InkCoverCases.italics.
INSTANTIATE_TEST_SUITE_P(
    WordBoxes, InkCoverCases,
    ::testing::Values(
        Case{"antiAliasedEnds", {320, 60}, plain, {{"Manage", {10, 40}}, {"Lakeside", {140, 40}}}, Cut::MidGrey},
        Case{"firstGlyphAtTheLeftEdge", {320, 60}, plain, {{"DATABASE_URL", {0, 40}}}, Cut::MidGrey},
        Case{"narrowLastLetters", {420, 60}, plain, {{"Hotel", {8, 40}}, {"Lakeside", {110, 40}}, {"Manager", {270, 40}}},
             Cut::LastGlyphHalved},
        Case{"italics", {320, 60}, italic, {{"Maria", {10, 40}}, {"4471", {140, 40}}}, Cut::BothEndsShaved},
        Case{"lineAtTheBottomEdge", {240, 42}, plain, {{"gypsy", {10, 34}}, {"jog", {130, 34}}}, Cut::BottomShaved},
        Case{"largeType", {900, 200}, large, {{"SFO", {20, 160}}, {"4471", {420, 160}}}, Cut::LastGlyphHalved},
        Case{"lightOnDark", {320, 60}, dark, {{"Manage", {10, 40}}, {"Maria", {160, 40}}}, Cut::BothEndsShaved},
        Case{"whiteOnColour", {320, 60}, onColour, {{"Delete", {10, 40}}, {"Lakeside", {140, 40}}}, Cut::LastGlyphHalved},
        Case{"grainyPhoto", {600, 100}, grainy, {{"0176", {20, 75}}, {"Lake", {300, 75}}}, Cut::BothEndsShaved}),
    [](const auto& info) { return std::string(info.param.name); });

// Words `gap` blank columns apart, the second placed from the first one's ink.
std::vector<DrawnWord> wordsApart(QSize size, const Look& look, DrawnWord first, DrawnWord second, int gap) {
    // The first word's true ink; the second word is moved until its ink starts gap + 1 columns
    // after this box's right edge.
    const QRect a = trueInk(size, look, first);
    // A glyph's rim moves with where it lands on the pixel grid: place, measure, place again.
    for (int k = 0; k < 3; ++k) second.at.rx() += a.right() + 1 + gap - trueInk(size, look, second).left();
    return {first, second};
}

TEST(InkCover, wordsOnePixelApartEachKeepTheirOwnInk) {
    const QSize size(200, 60);
    const auto words = wordsApart(size, plain, {"ab", {10, 40}}, {"cd", {0, 40}}, 1);
    const Drawn d = draw(size, plain, words);
    // Checks that placement gave exactly one blank column; otherwise the test would not test words
    // one pixel apart.
    ASSERT_EQ(d.ink[1].left() - d.ink[0].right() - 1, 1);
    std::vector<platform::RecognizedLine> lines{
        lineOf(words, {cutBox(d, words, 0, plain, Cut::MidGrey), cutBox(d, words, 1, plain, Cut::MidGrey)})};
    platform::InkCover::coverWords(lines, d.gray);
    const auto& boxes = lines.front().words;
    EXPECT_TRUE(boxes[0].box.contains(d.ink[0]));
    EXPECT_TRUE(boxes[1].box.contains(d.ink[1]));
    EXPECT_FALSE(boxes[0].box.intersects(boxes[1].box));
    EXPECT_FALSE(boxes[0].box.intersects(d.ink[1]));
    EXPECT_FALSE(boxes[1].box.intersects(d.ink[0]));
}

TEST(InkCover, theMarginIsATwentiethOfTheTextHeightAndAtMostHalfTheGapToTheNextWord) {
    const QSize size(900, 200);
    const auto words = wordsApart(size, large, {"HIDE", {20, 160}}, {"THIS", {0, 160}}, 4);
    const Drawn d = draw(size, large, words);
    ASSERT_EQ(d.ink[1].left() - d.ink[0].right() - 1, 4);
    // The boxes are the true ink itself, so any growth is the cover's margin alone.
    std::vector<platform::RecognizedLine> lines{lineOf(words, d.ink)};
    platform::InkCover::coverWords(lines, d.gray);
    const QRect first = lines.front().words[0].box, second = lines.front().words[1].box;
    // For ink 110 tall the margin is 5 pixels.
    const int margin = d.ink[0].height() / 20;
    // Away from the neighbour, the whole margin; towards it, half the gap.
    EXPECT_NEAR(d.ink[0].left() - first.left(), margin, 1);
    EXPECT_NEAR(first.top(), d.ink[0].top() - margin, 1);
    // The gap is 4 blank columns, so each word may take 2 of them towards the other.
    EXPECT_EQ(first.right() - d.ink[0].right(), 2);
    EXPECT_EQ(d.ink[1].left() - second.left(), 2);
    EXPECT_FALSE(first.intersects(second));
}

// Text this small makes a twentieth of its height zero or near it, yet the box must still grow by
// a pixel. With ink at x 0 it cannot grow left.
TEST(InkCover, aSmallWordGetsAtLeastAPixelOfMarginAndNoneBeyondThePicture) {
    const QSize size(120, 20);
    const Look small{.pixelSize = 11};
    const std::vector<DrawnWord> words{{"ok", {0, 14}}};
    const Drawn d = draw(size, small, words);
    std::vector<platform::RecognizedLine> lines{lineOf(words, d.ink)};
    platform::InkCover::coverWords(lines, d.gray);
    const QRect box = lines.front().words[0].box;
    // One pixel to the right, where the picture has room.
    EXPECT_EQ(box.right(), d.ink[0].right() + 1);
    EXPECT_EQ(box.top(), d.ink[0].top() - 1);
    EXPECT_GE(box.left(), 0);
    EXPECT_TRUE(box.contains(d.ink[0]));
}

}  // namespace
