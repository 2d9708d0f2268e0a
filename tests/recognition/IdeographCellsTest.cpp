// Chinese and Japanese lines boxed on their own ink: the reading's characters are dealt the line's
// runs of inked columns in order, so a reader that cut the line a character off ("定期" over three
// characters, the next word over the digit after it) still gives each word a box over its own glyphs.
#include "platform/recognition/IdeographCells.h"
#include "platform/recognition/InkCover.h"
#include "support/TextPage.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using platform::IdeographCells::Segment;
using platform::IdeographCells::Unit;
using Kind = platform::IdeographCells::Unit::Kind;
using Groups = std::vector<std::pair<int, int>>;

// ---- dealing runs of columns to characters, without pictures ----

struct DealCase {
    const char* name;
    std::vector<Unit> units;
    std::vector<Segment> segments;
    int em;
    std::optional<Groups> expected;
};

class Dealing : public ::testing::TestWithParam<DealCase> {};

TEST_P(Dealing, EachCharacterTakesTheRunsOfItsOwnGlyph) {
    const DealCase& c = GetParam();
    EXPECT_EQ(platform::IdeographCells::deal(c.units, c.segments, c.em), c.expected);
}

// Four characters one em (40 px) apart; the reader put each one a character to the right.
const std::vector<Segment> fourGlyphs{{0, 35}, {44, 52}, {56, 80}, {88, 120}, {130, 166}};

INSTANTIATE_TEST_SUITE_P(
    Lines, Dealing,
    ::testing::Values(
        // The second glyph is two pieces ("亻" and "壬"): it takes both, whatever the reader's places.
        DealCase{"aGlyphOfTwoPiecesReadOneCharacterOff",
                 {{Kind::Full, 1, 60}, {Kind::Full, 1, 100}, {Kind::Full, 1, 140}, {Kind::Full, 1, 180}},
                 fourGlyphs, 40, Groups{{0, 0}, {1, 2}, {3, 3}, {4, 4}}},
        // Two digits set tight before a character: the run of two takes both digit glyphs.
        DealCase{"aNumberBeforeACharacter",
                 {{Kind::Run, 2, 20}, {Kind::Full, 1, 60}},
                 {{0, 16}, {20, 34}, {40, 76}}, 40, Groups{{0, 1}, {2, 2}}},
        // A comma between characters is a sign of its own, however small.
        DealCase{"aSignBetweenCharacters",
                 {{Kind::Full, 1, 20}, {Kind::Mark, 1, 50}, {Kind::Full, 1, 80}},
                 {{0, 36}, {44, 50}, {62, 98}}, 40, Groups{{0, 0}, {1, 1}, {2, 2}}},
        // A speck outside the reader's box (an icon's edge) is left over.
        DealCase{"aSpeckBeyondTheLineIsLeftOver",
                 {{Kind::Full, 1, 20}, {Kind::Full, 1, 60}},
                 {{-30, -26, true}, {0, 36}, {42, 78}}, 40, Groups{{1, 1}, {2, 2}}},
        // More characters than glyphs, or a glyph far wider than an em: the reading does not fit.
        DealCase{"moreCharactersThanGlyphs",
                 {{Kind::Full, 1, 20}, {Kind::Full, 1, 60}, {Kind::Full, 1, 100}},
                 {{0, 36}, {42, 78}}, 40, std::nullopt},
        DealCase{"oneCharacterOverTwoEms", {{Kind::Full, 1, 40}}, {{0, 80}}, 40, std::nullopt},
        // Six even glyphs, five characters the neural reader saw: the second glyph is the lost one's
        // and is left over, though a reader that put each character a glyph late points elsewhere.
        DealCase{"aLostCharacterLeavesItsGlyphWhereTheOthersWereSeen",
                 {{Kind::Full, 1, 18, true}, {Kind::Full, 1, 102, true}, {Kind::Full, 1, 144, true},
                  {Kind::Full, 1, 186, true}, {Kind::Full, 1, 228, true}},
                 {{0, 36}, {42, 78}, {84, 120}, {126, 162}, {168, 204}, {210, 246}}, 40,
                 Groups{{0, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        DealCase{"aLostCharacterWhereAReaderPutTheOthers",
                 {{Kind::Full, 1, 60}, {Kind::Full, 1, 102}, {Kind::Full, 1, 144}, {Kind::Full, 1, 186},
                  {Kind::Full, 1, 228}},
                 {{0, 36}, {42, 78}, {84, 120}, {126, 162}, {168, 204}, {210, 246}}, 40,
                 Groups{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- drawn lines ----

// The boxes as recognition leaves them: dealt out, then grown to their ink's rims with a margin.
void boxed(std::vector<platform::RecognizedLine>& lines, const QImage& gray) {
    platform::IdeographCells::align(lines, gray);
    platform::InkCover::coverWords(lines, gray);
}

struct Glyph {
    QString text;
    QRect ink;  // every pixel its drawing touched
};

struct DrawnLine {
    QImage gray;
    std::vector<Glyph> glyphs;
};

QFont cjkFont() {
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(40);
    return font;
}

QRect inkOfDrawing(QSize size, const QString& text, QPoint at) { return testsupport::drawnInk(size, cjkFont(), text, at); }

// `text` drawn from x = 20 on a baseline at y = 60, glyph by glyph at the font's advances.
DrawnLine drawLine(const QString& text) {
    const QSize size(900, 90);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(cjkFont());
    painter.setPen(Qt::black);
    const QFontMetrics metrics(cjkFont());
    DrawnLine line;
    int x = 20;
    for (const uint c : text.toUcs4()) {
        const QString glyph = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        painter.drawText(QPoint(x, 60), glyph);
        line.glyphs.push_back({glyph, inkOfDrawing(size, glyph, QPoint(x, 60))});
        x += metrics.horizontalAdvance(glyph);
    }
    painter.end();
    line.gray = image.convertToFormat(QImage::Format_Grayscale8);
    return line;
}

// A reader's word: `text` over the box from glyph `from`'s left to glyph `to`'s right (inclusive),
// which need not be the glyphs it spells.
platform::RecognizedWord readerWord(const DrawnLine& line, const QString& text, std::size_t from, std::size_t to) {
    platform::RecognizedWord w;
    w.text = text;
    w.confidence = 90;
    w.box = line.glyphs[from].ink | line.glyphs[to].ink;
    const int n = int(text.toUcs4().size());
    for (int k = 0; k < n; ++k) {
        const int x0 = w.box.left() + w.box.width() * k / n, x1 = w.box.left() + w.box.width() * (k + 1) / n;
        w.symbols.push_back({text.mid(k, 1), QRect(x0, w.box.top(), x1 - x0, w.box.height())});
    }
    return w;
}

// Every word's box holds all the ink of the glyphs it spells (those of `text` in order) and the
// middle of no other glyph.
void expectBoxedOnTheirGlyphs(const platform::RecognizedLine& line, const DrawnLine& drawn) {
    std::size_t next = 0;
    for (const platform::RecognizedWord& w : line.words) {
        QRect own;
        const std::size_t first = next;
        for (const uint c : w.text.toUcs4()) {
            ASSERT_LT(next, drawn.glyphs.size());
            EXPECT_EQ(drawn.glyphs[next].text, QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
            own |= drawn.glyphs[next++].ink;
        }
        EXPECT_TRUE(w.box.contains(own)) << w.text.toStdString() << ": ink " << own.left() << ".." << own.right()
                                         << ", box " << w.box.left() << ".." << w.box.right();
        for (std::size_t g = 0; g < drawn.glyphs.size(); ++g)
            if (g < first || g >= next) {
                EXPECT_FALSE(w.box.contains(drawn.glyphs[g].ink.center()))
                    << w.text.toStdString() << " takes " << drawn.glyphs[g].text.toStdString();
            }
    }
    EXPECT_EQ(next, drawn.glyphs.size()) << "every glyph is spelled once";
}

// `words` as one line, dealt out and grown to their ink; the line, or none when the line went.
std::optional<platform::RecognizedLine> boxedLine(const DrawnLine& drawn, std::vector<platform::RecognizedWord> words) {
    platform::RecognizedLine line;
    line.words = std::move(words);
    for (const auto& w : line.words) line.box |= w.box;
    std::vector<platform::RecognizedLine> lines{line};
    boxed(lines, drawn.gray);
    if (lines.size() != 1) return std::nullopt;
    return lines.front();
}

TEST(IdeographCells, aReadingCutACharacterOffIsBoxedOnItsOwnGlyphs) {
    const DrawnLine drawn = drawLine(QStringLiteral("定期券1か月"));
    platform::RecognizedLine line;
    // "定期" over three glyphs, then every word one glyph late, the last two sharing "月".
    line.words = {readerWord(drawn, QStringLiteral("定期"), 0, 2), readerWord(drawn, QStringLiteral("券"), 3, 3),
                  readerWord(drawn, QStringLiteral("1"), 4, 4), readerWord(drawn, QStringLiteral("か"), 5, 5),
                  readerWord(drawn, QStringLiteral("月"), 5, 5)};
    line.words[3].box.setRight(line.words[3].box.center().x());
    line.words[4].box.setLeft(line.words[4].box.center().x() + 1);
    const auto dealt = boxedLine(drawn, line.words);
    ASSERT_TRUE(dealt);
    expectBoxedOnTheirGlyphs(*dealt, drawn);
}

TEST(IdeographCells, aNumberInChineseTextIsAWordOfItsOwn) {
    const DrawnLine drawn = drawLine(QStringLiteral("单号SF1427736590218"));
    platform::RecognizedLine line;
    line.words = {readerWord(drawn, QStringLiteral("单号SF1427736590218"), 0, drawn.glyphs.size() - 1)};
    line.box = line.words[0].box;
    std::vector<platform::RecognizedLine> lines{line};
    boxed(lines, drawn.gray);
    ASSERT_EQ(lines[0].words.size(), 2u);
    EXPECT_EQ(lines[0].words[0].text, QStringLiteral("单号"));
    EXPECT_EQ(lines[0].words[1].text, QStringLiteral("SF1427736590218"));
    expectBoxedOnTheirGlyphs(lines[0], drawn);
}

TEST(IdeographCells, aWordReadTwiceOverTheSameInkIsKeptOnce) {
    const DrawnLine drawn = drawLine(QStringLiteral("一般"));
    std::vector<platform::RecognizedLine> lines(2);
    lines[0].words = {readerWord(drawn, QStringLiteral("一般"), 0, 1)};
    lines[0].box = lines[0].words[0].box;
    lines[1].words = {readerWord(drawn, QStringLiteral("一"), 0, 0)};
    lines[1].box = lines[1].words[0].box;
    platform::IdeographCells::align(lines, drawn.gray);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].words.size(), 1u);
    EXPECT_EQ(lines[0].words[0].text, QStringLiteral("一般"));
}

// A reading that lost a character (the neural reader has none for "渋"), with each character placed
// where the reader saw it: the others keep their glyphs, the lost one's glyph goes to no word, and
// the word parts around it.
TEST(IdeographCells, aLostCharacterLeavesItsGlyphToNoWord) {
    const DrawnLine drawn = drawLine(QStringLiteral("東京都渋谷区神南1丁目"));
    constexpr std::size_t kLost = 3;
    QString read;
    for (std::size_t g = 0; g < drawn.glyphs.size(); ++g)
        if (g != kLost) read += drawn.glyphs[g].text;
    platform::RecognizedWord word = readerWord(drawn, read, 0, drawn.glyphs.size() - 1);
    for (std::size_t k = 0, g = 0; k < word.symbols.size(); ++k, ++g) {
        if (g == kLost) ++g;
        word.symbols[k].seenAt = drawn.glyphs[g].ink.center().x() + 2;
    }
    const auto dealt = boxedLine(drawn, {word});
    ASSERT_TRUE(dealt);
    QStringList texts;
    for (const auto& w : dealt->words) texts << w.text;
    EXPECT_EQ(texts, (QStringList{"東京都", "谷区神南", "1", "丁目"}));
    DrawnLine without = drawn;
    without.glyphs.erase(without.glyphs.begin() + std::ptrdiff_t(kLost));
    expectBoxedOnTheirGlyphs(*dealt, without);
    for (const auto& w : dealt->words)
        EXPECT_FALSE(w.box.intersects(drawn.glyphs[kLost].ink)) << w.text.toStdString() << " takes the lost glyph";
}

// A reader whose boxes each run from a word's first glyph to the line's end: every place it gives is
// a glyph or more off, but the reading fits the ink, so each word still lands on its own glyphs. The
// second "ー", inside the first word's box, is a glyph of its own, not that word read twice.
TEST(IdeographCells, aReadingThatFitsTheInkIsDealtOutWhereverItsBoxesSit) {
    for (const QStringList& words : {QStringList{"チー", "ズ", "ケ", "ー", "キ"},
                                     QStringList{"ポイ", "ント", "が", "貯まり", "まし", "た"}}) {
        const DrawnLine drawn = drawLine(words.join(QString()));
        const std::size_t end = drawn.glyphs.size() - 1;
        std::vector<platform::RecognizedWord> read;
        std::size_t first = 0;
        for (const QString& text : words) {
            read.push_back(readerWord(drawn, text, first, end));
            first += std::size_t(text.size());
        }
        const auto dealt = boxedLine(drawn, read);
        ASSERT_TRUE(dealt);
        expectBoxedOnTheirGlyphs(*dealt, drawn);
    }
}

// A reading that lost its last word (doubted and dropped) still fits the ink it has: its words land
// on their glyphs, and the lost word's glyphs go to none of them.
TEST(IdeographCells, aReadingThatLostItsLastWordKeepsItsOwnGlyphs) {
    const DrawnLine drawn = drawLine(QStringLiteral("レビューを書く"));
    const std::size_t end = drawn.glyphs.size() - 1;
    const auto dealt = boxedLine(drawn, {readerWord(drawn, QStringLiteral("レビ"), 0, end),
                                         readerWord(drawn, QStringLiteral("ュー"), 2, 3),
                                         readerWord(drawn, QStringLiteral("を"), 4, 4)});
    ASSERT_TRUE(dealt);
    DrawnLine read = drawn;
    read.glyphs.resize(5);
    expectBoxedOnTheirGlyphs(*dealt, read);
    for (const auto& w : dealt->words)
        for (std::size_t g = 5; g < drawn.glyphs.size(); ++g)
            EXPECT_FALSE(w.box.intersects(drawn.glyphs[g].ink)) << w.text.toStdString() << " takes " << drawn.glyphs[g].text.toStdString();
}

struct KeptCase {
    const char* name;
    const char* drawn;
    const char* read;  // one word over glyphs [from, to]
    std::size_t from, to;
};

class ReadersBoxesKept : public ::testing::TestWithParam<KeptCase> {};

TEST_P(ReadersBoxesKept, WhereTheInkCannotBeDealtOut) {
    const KeptCase& c = GetParam();
    const DrawnLine drawn = drawLine(QString::fromUtf8(c.drawn));
    platform::RecognizedLine line;
    line.words = {readerWord(drawn, QString::fromUtf8(c.read), c.from, c.to)};
    line.box = line.words[0].box;
    std::vector<platform::RecognizedLine> lines{line};
    platform::IdeographCells::align(lines, drawn.gray);
    ASSERT_EQ(lines[0].words.size(), 1u);
    EXPECT_EQ(lines[0].words[0].box, line.words[0].box);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadersBoxesKept,
    ::testing::Values(KeptCase{"twoCharactersReadForFiveGlyphs", "周六的生日", "周日", 0, 4},
                      KeptCase{"aLatinLine", "Settings", "Settings", 1, 6}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
