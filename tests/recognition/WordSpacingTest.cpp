// Word spaces: found in a line's ink, and words cut where another reading or Hangul spacing puts them.
#include "platform/recognition/LineLayout.h"
#include "platform/recognition/WordSpacing.h"
#include "platform/recognition/NeuralLineReader.h"
#include "support/LineFixtures.h"
#include "support/TextPage.h"

#include <QFontDatabase>
#include <QPainter>

#include <string>

#include <gtest/gtest.h>

namespace {

using testsupport::page;
using testsupport::iou;

// A reading without spaces on a short line: the blanks beside a sign inside a number or a time, and
// between the letters of a short monospaced word, are no word spaces; letters meeting digits at a
// blank are two words ("Apr 9"). Each character is drawn on its own with extra tracking (a lock
// screen's clock, a terminal's key caps), its centre where the reader puts it.
struct UnspacedCase {
    const char* name;
    QString text;  // the drawn text; the reading is the same without its spaces
    const char* family;
    int pixelSize;
    double tracking;  // extra room after each character, in ems
};

class UnspacedReading : public ::testing::TestWithParam<UnspacedCase> {};

TEST_P(UnspacedReading, SplitsOnlyWhereTheDrawnSpacesAre) {
    const UnspacedCase& c = GetParam();
    QFont font(QString::fromLatin1(c.family));
    font.setPixelSize(c.pixelSize);
    const QFontMetricsF metrics(font);
    QImage image(1400, c.pixelSize * 2, QImage::Format_Grayscale8);
    image.fill(255);
    platform::NeuralLineReader::Reading reading;
    reading.step = 2;
    QRectF inked;
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        double x = 20;
        const double baseline = c.pixelSize * 1.3;
        for (const QChar ch : c.text) {
            const double advance = metrics.horizontalAdvance(ch) + c.tracking * c.pixelSize;
            if (ch != QLatin1Char(' ')) {
                painter.drawText(QPointF(x, baseline), QString(ch));
                inked |= metrics.tightBoundingRect(QString(ch)).translated(x, baseline);
                reading.text += ch;
                reading.centres.push_back(x + metrics.horizontalAdvance(ch) / 2);
                reading.probabilities.push_back(0.99);
            }
            x += advance;
        }
    }
    const QRect area = inked.toAlignedRect().adjusted(-6, -6, 6, 6);
    for (double& centre : reading.centres) centre -= area.left();
    const auto line = platform::LineLayout::layoutReading(reading, area, image);
    QStringList words;
    for (const auto& w : line.words) words.append(w.text);
    EXPECT_EQ(words.join(QLatin1Char(' ')), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnspacedReading,
    ::testing::Values(UnspacedCase{"Clock", "9:41", "DejaVu Sans", 150, 0.12},
                      UnspacedCase{"Amount", "$86.15", "DejaVu Sans", 40, 0.15},
                      UnspacedCase{"Time", "23:59", "DejaVu Sans Mono", 40, 0.12},
                      UnspacedCase{"MonospacedWord", "ctrl", "DejaVu Sans Mono", 40, 0.15},
                      UnspacedCase{"DateOfAMonth", "Apr 9", "DejaVu Sans", 28, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Tesseract's reading with two words run together is cut where the neural layout of the same line
// has its space; a word the space doesn't cross stays whole.
TEST(SplitAtSpaces, RunTogetherWordsAreCutAtTheNeuralReadersSpace) {
    const auto drawn = page({QStringLiteral("Дача у Петровых")});
    const QImage ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
    auto symbolsOf = [](const testsupport::DrawnWord& word) {
        std::vector<platform::RecognizedSymbol> symbols;
        const double cell = double(word.ink.width()) / double(word.text.size());
        for (qsizetype k = 0; k < word.text.size(); ++k)
            symbols.push_back({word.text.mid(k, 1), QRect(word.ink.left() + int(cell * double(k)), word.ink.top(),
                                                          std::max(1, int(cell)), word.ink.height())});
        return symbols;
    };
    platform::RecognizedWord together{QStringLiteral("Дачау"), drawn.words[0].ink | drawn.words[1].ink, 80, {}};
    together.symbols = symbolsOf(drawn.words[0]);
    for (auto& symbol : symbolsOf(drawn.words[1])) together.symbols.push_back(symbol);
    platform::RecognizedWord last{drawn.words[2].text, drawn.words[2].ink, 90, symbolsOf(drawn.words[2])};
    platform::RecognizedLine line;
    line.words = {together, last};
    platform::RecognizedLine spaced;  // look-alike letters, right spaces
    for (const auto& [text, word] : {std::pair{"Aaua", drawn.words[0]}, {"y", drawn.words[1]}, {"leTpoBblx", drawn.words[2]}})
        spaced.words.push_back({QString::fromLatin1(text), word.ink, 95, {}});

    platform::WordSpacing::splitAtSpaces(line, spaced, ink);
    ASSERT_EQ(line.words.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(line.words[i].text, drawn.words[i].text);
        EXPECT_GE(iou(line.words[i].box, drawn.words[i].ink), 0.8) << i;
    }
    EXPECT_EQ(line.words[0].confidence, 80);
    EXPECT_EQ(line.words[1].symbols.size(), 1u);

    // No space in the neural layout: nothing moves.
    platform::RecognizedLine unspaced;
    unspaced.words = {{QStringLiteral("Aauay"), together.box, 95, {}}};
    platform::RecognizedLine again;
    again.words = {together};
    platform::WordSpacing::splitAtSpaces(again, unspaced, ink);
    ASSERT_EQ(again.words.size(), 1u);
    EXPECT_EQ(again.words[0].text, QStringLiteral("Дачау"));
}

// A Thai word's vowel and tone marks sit on its letters: a space the neural reader saw over the word
// (where it read the Thai as nothing) never cuts a mark from the letter it sits on.
TEST(SplitAtSpaces, NoPartStartsWithAMark) {
    QImage ink(400, 60, QImage::Format_Grayscale8);
    ink.fill(255);
    const QStringList symbols{QStringLiteral("ช"), QStringLiteral("ั่ว"), QStringLiteral("โ"), QStringLiteral("ม"), QStringLiteral("ง")};
    platform::RecognizedWord word{symbols.join(QString()), QRect(100, 10, 150, 40), 85, {}};
    for (qsizetype k = 0; k < symbols.size(); ++k) word.symbols.push_back({symbols[k], QRect(100 + 30 * int(k), 10, 28, 40)});
    // Blanks of the neural layout between the first two symbols, and between the third and fourth.
    const auto spacedAt = [](std::initializer_list<int> gaps) {
        platform::RecognizedLine spaced;
        int left = 0;
        for (int gap : gaps) {
            spaced.words.push_back({QStringLiteral("u"), QRect(left, 10, gap - 2 - left, 40), 95, {}});
            left = gap + 2;
        }
        spaced.words.push_back({QStringLiteral("u"), QRect(left, 10, 390 - left, 40), 95, {}});
        return spaced;
    };
    platform::RecognizedLine line;
    line.words = {word};
    platform::WordSpacing::splitAtSpaces(line, spacedAt({129}), ink);
    ASSERT_EQ(line.words.size(), 1u);
    EXPECT_EQ(line.words[0].text, word.text);
    line.words = {word};
    platform::WordSpacing::splitAtSpaces(line, spacedAt({129, 189}), ink);
    ASSERT_EQ(line.words.size(), 2u) << "a cut before a letter stands";
    EXPECT_EQ(line.words[0].text, QStringLiteral("ชั่วโ"));
    EXPECT_EQ(line.words[1].text, QStringLiteral("มง"));
}

// Drawn words read as one, a symbol a character spread evenly over its word's ink.
platform::RecognizedWord oneSymbolACharacter(const std::vector<testsupport::DrawnWord>& words) {
    platform::RecognizedWord w{{}, {}, 80, {}};
    for (const auto& word : words) {
        w.text += word.text;
        w.box |= word.ink;
        const double cell = double(word.ink.width()) / double(word.text.size());
        for (qsizetype k = 0; k < word.text.size(); ++k)
            w.symbols.push_back({word.text.mid(k, 1), QRect(word.ink.left() + int(cell * double(k)), word.ink.top(),
                                                            std::max(1, int(cell)), word.ink.height())});
    }
    return w;
}

// Korean spaces its words: a reading that ran them together, with symbol spans that share out the
// blanks between them as a reader's do, is cut at the drawn spaces; one word's syllables stay together.
TEST(SplitAtHangulSpaces, RunTogetherKoreanWordsAreCutAtTheirSpaces) {
    const auto drawn = testsupport::drawTextPage({"순살 변경 수량 2", "눌러주세요"},
                                                 {.size = {700, 150}, .family = QStringLiteral("Noto Sans CJK KR")});
    const QImage ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
    auto runTogether = [](const std::vector<testsupport::DrawnWord>& words) {
        platform::RecognizedWord w = oneSymbolACharacter(words);
        for (std::size_t k = 1; k < w.symbols.size(); ++k)  // spans meet halfway across each blank
            w.symbols[k - 1].box.setRight((w.symbols[k - 1].box.right() + w.symbols[k].box.left()) / 2);
        return w;
    };
    platform::RecognizedLine line;
    line.words = {runTogether({drawn.words.begin(), drawn.words.begin() + 4})};
    platform::WordSpacing::splitAtHangulSpaces(line, ink);
    ASSERT_EQ(line.words.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(line.words[i].text, drawn.words[i].text);
        EXPECT_GE(iou(line.words[i].box, drawn.words[i].ink), 0.8) << i;
    }

    platform::RecognizedLine one;
    one.words = {runTogether({drawn.words[4]})};
    platform::WordSpacing::splitAtHangulSpaces(one, ink);
    ASSERT_EQ(one.words.size(), 1u);
    EXPECT_EQ(one.words[0].text, QStringLiteral("눌러주세요"));
}

// The blank between two syllables of one word grows with their shapes: "입니" of "중입니다" stand a
// quarter of the type's height apart, as far as some spaced words do. A word's syllables stay
// together however wide their blanks; only a space's added width cuts.
TEST(SplitAtHangulSpaces, WideBlanksInsideAWordDoNotCutIt) {
    const auto drawn = testsupport::drawTextPage({"불러오는 중입니다", "비밀번호 보냈습니다"},
                                                 {.size = {700, 160}, .pixelSize = 40, .pitch = 70,
                                                  .family = QStringLiteral("Noto Sans CJK KR")});
    const QImage ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
    for (const auto& lineWords : {std::vector{drawn.words[0], drawn.words[1]}, std::vector{drawn.words[2], drawn.words[3]}}) {
        platform::RecognizedLine line;
        for (const auto& word : lineWords) {
            platform::RecognizedWord w{word.text, word.ink, 90, {}};
            const double cell = double(word.ink.width()) / double(word.text.size());
            for (qsizetype k = 0; k < word.text.size(); ++k)
                w.symbols.push_back({word.text.mid(k, 1), QRect(word.ink.left() + int(cell * double(k)), word.ink.top(),
                                                                std::max(1, int(cell)), word.ink.height())});
            line.words.push_back(w);
        }
        platform::WordSpacing::splitAtHangulSpaces(line, ink);
        ASSERT_EQ(line.words.size(), 2u) << lineWords[1].text.toStdString();
        EXPECT_EQ(line.words[0].text, lineWords[0].text);
        EXPECT_EQ(line.words[1].text, lineWords[1].text);
    }
}

// Thai leaves no blank between a phrase's words, only a space between phrases: a reading that ran two
// phrases together is cut at the drawn space, and a phrase's letters stay together, whatever the
// blanks between its letters.
TEST(SplitAtBlanks, ThaiPhrasesAreCutAtTheirSpaceOnly) {
    if (!QFontDatabase::families().contains(QStringLiteral("Loma"))) GTEST_SKIP() << "no Thai font (fonts-thai-tlwg)";
    const int size = 40;
    const auto drawn = testsupport::drawTextPage({QStringLiteral("ว่างค่ะ เจอกันกี่โมง"), QStringLiteral("บ่ายสามโมงที่ร้านกาแฟ")},
                                                 {.size = {900, 170}, .pixelSize = size, .pitch = 80, .family = QStringLiteral("Loma")});
    ASSERT_EQ(drawn.words.size(), 3u);
    const QImage ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
    platform::RecognizedLine two;
    two.words = {oneSymbolACharacter({drawn.words[0], drawn.words[1]})};
    platform::WordSpacing::splitAtBlanks(two, ink, 0.25 * size);
    ASSERT_EQ(two.words.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(two.words[i].text, drawn.words[i].text);
        // The font's tight box leaves out the stacked marks; the part's box takes them in.
        const QRect& part = two.words[i].box;
        EXPECT_LE(part.top(), drawn.words[i].ink.top() + 2) << i;
        EXPECT_GE(part.bottom(), drawn.words[i].ink.bottom() - 2) << i;
        EXPECT_LE(std::abs(part.left() - drawn.words[i].ink.left()) + std::abs(part.right() - drawn.words[i].ink.right()), 4) << i;
    }
    platform::RecognizedLine one;
    one.words = {oneSymbolACharacter({drawn.words[2]})};
    platform::WordSpacing::splitAtBlanks(one, ink, 0.25 * size);
    ASSERT_EQ(one.words.size(), 1u);
    EXPECT_EQ(one.words[0].text, drawn.words[2].text);
}

}  // namespace
