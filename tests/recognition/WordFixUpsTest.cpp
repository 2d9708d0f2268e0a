// Word fix-ups: look-alikes, end dots, hex digits, repeats, numbers and network addresses.
#include "platform/recognition/WordFixUps.h"
#include "platform/recognition/NeuralLineReader.h"
#include "support/TextPage.h"
#include "platform/recognition/LineLayout.h"

#include <QFontMetrics>

#include <string>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// Look-alikes settled by their word, only where the reader itself saw the other character.
struct LookalikeCase {
    const char* name;
    QString text;
    qsizetype at;     // the doubtful character
    QString second;   // the reader's runner-up there
    double probability;
    QString expected;
};

class Lookalikes : public ::testing::TestWithParam<LookalikeCase> {};

TEST_P(Lookalikes, AreSettledByTheirWordsOtherCharacters) {
    const LookalikeCase& c = GetParam();
    platform::NeuralLineReader::Reading r;
    r.text = c.text;
    r.step = 4;
    for (qsizetype i = 0; i < c.text.size(); ++i) {
        r.centres.push_back(4.0 * double(i) + 2);
        r.probabilities.push_back(0.9);
        r.seconds.push_back(i == c.at ? platform::NeuralLineReader::Reading::Second{c.second, c.probability}
                                      : platform::NeuralLineReader::Reading::Second{});
    }
    const auto resolved = platform::WordFixUps::withLookalikesResolved(r);
    EXPECT_EQ(resolved.text, c.expected);
    EXPECT_EQ(resolved.centres.size(), r.centres.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lookalikes,
    ::testing::Values(LookalikeCase{"ZeroInCapitals", "GITHUB_T0KEN=ghp", 8, "O", 0.3, "GITHUB_TOKEN=ghp"},
                      LookalikeCase{"ZeroOpeningAName", "0kafor", 0, "O", 0.2, "Okafor"},
                      LookalikeCase{"OneInLowerCase", "wi1l", 2, "l", 0.1, "will"},
                      LookalikeCase{"LetterAmongDigits", "2O24", 1, "0", 0.2, "2024"},
                      LookalikeCase{"HashKeepsItsDigit", "a41d0e9b", 4, "o", 0.4, "a41d0e9b"},
                      LookalikeCase{"KeyKeepsItsDigit", "x7Kq2mN9", 1, "T", 0.4, "x7Kq2mN9"},
                      LookalikeCase{"LowerCaseWordKeepsAHexDigit", "0xff", 0, "O", 0.3, "0xff"},
                      LookalikeCase{"CapitalNeverInALowerCaseWord", "d0e", 1, "O", 0.4, "d0e"},
                      LookalikeCase{"NoDoubtNoChange", "T0KEN", 1, "O", 0.001, "T0KEN"},
                      LookalikeCase{"NotALookalike", "T0KEN", 1, "Q", 0.4, "T0KEN"},
                      LookalikeCase{"TooShortToTell", "A0", 1, "O", 0.4, "A0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The Hangul dot read at a word's end is a separator, not a letter: it leaves the word and its box;
// inside a word it stays, and a word of the dot alone comes out empty.
TEST(EndDots, HangulDotsAtAWordsEndsLeaveIt) {
    QImage ink(200, 40, QImage::Format_Grayscale8);
    ink.fill(255);
    const QRect letters(10, 5, 90, 30), dot(120, 18, 6, 6);
    for (const QRect& r : {letters, dot})
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) ink.scanLine(y)[x] = 0;
    const QString d(QChar(0x318D));
    platform::RecognizedWord word{QStringLiteral("박민준") + d, letters | dot, 90,
                                  {{QStringLiteral("박"), QRect(10, 5, 30, 30)}, {QStringLiteral("민"), QRect(40, 5, 30, 30)},
                                   {QStringLiteral("준"), QRect(70, 5, 30, 30)}, {d, dot}}};
    platform::WordFixUps::withoutEndDots(word, ink);
    EXPECT_EQ(word.text, QStringLiteral("박민준"));
    EXPECT_EQ(word.symbols.size(), 3u);
    EXPECT_EQ(word.box, letters);

    platform::RecognizedWord inside{QStringLiteral("사과") + d + QStringLiteral("배"), QRect(0, 0, 40, 10), 90,
                                    {{QStringLiteral("사"), {}}, {QStringLiteral("과"), {}}, {d, {}}, {QStringLiteral("배"), {}}}};
    platform::WordFixUps::withoutEndDots(inside, ink);
    EXPECT_EQ(inside.text, QStringLiteral("사과") + d + QStringLiteral("배"));

    platform::RecognizedWord alone{d, dot, 90, {{d, dot}}};
    platform::WordFixUps::withoutEndDots(alone, ink);
    EXPECT_TRUE(alone.text.isEmpty());
    EXPECT_TRUE(alone.box.isEmpty());
}

// In monospaced type a zero and a small "o" differ mostly in height: a zero read where the ink stands
// only as tall as a small letter is an "o"; a zero as tall as the word's digits stays, and one without
// digits beside it is not measured. The reader's spans reach a pixel into their neighbours.
struct SmallOCase {
    const char* name;
    const char* drawn;
    const char* read;
    const char* fixed;
};

class SmallOs : public ::testing::TestWithParam<std::tuple<SmallOCase, int>> {};

TEST_P(SmallOs, AZeroAsShortAsASmallLetterIsAnO) {
    const auto& [c, size] = GetParam();
    const QString drawnText = QString::fromLatin1(c.drawn), read = QString::fromLatin1(c.read);
    const testsupport::TextPageStyle style{.size = {40 + 20 * size, 3 * size}, .pixelSize = size, .firstBaseline = 2 * size,
                                           .left = 10, .family = QStringLiteral("DejaVu Sans Mono")};
    const auto drawn = testsupport::drawTextPage({drawnText}, style);
    const QImage ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
    QFont font(style.family);
    font.setPixelSize(size);
    const int pitch = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
    const QRect box = platform::LineLayout::inkBox(ink, ink.rect());
    platform::RecognizedWord word{read, box, 90, {}};
    for (qsizetype k = 0; k < read.size(); ++k)
        word.symbols.push_back({read.mid(k, 1), QRect(style.left + int(k) * pitch - 1, box.top(), pitch + 1, box.height())});
    platform::WordFixUps::withSmallOs(word, ink);
    EXPECT_EQ(word.text, QString::fromLatin1(c.fixed));
    QString spelled;
    for (const auto& symbol : word.symbols) spelled += symbol.text;
    EXPECT_EQ(spelled, word.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmallOs,
    ::testing::Combine(
        ::testing::Values(SmallOCase{"AfterAnAtSign", "f3a9c1d2@o44.ingest", "f3a9c1d2@044.ingest", "f3a9c1d2@o44.ingest"},
                          SmallOCase{"StartingAWord", "v2/orders?id=8841", "v2/0rders?id=8841", "v2/orders?id=8841"},
                          SmallOCase{"ATrueZeroStays", "f3a9c1d2@044.ingest", "f3a9c1d2@044.ingest", "f3a9c1d2@044.ingest"},
                          SmallOCase{"ALastZeroStays", "cache-01:6379/0", "cache-01:6379/0", "cache-01:6379/0"},
                          SmallOCase{"NoDigitBesideIt", "host=o.example", "host=0.example", "host=0.example"}),
        ::testing::Values(12, 16, 24)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param)); });

// A hash's look-alike letters are its digits; words of any other make stay as read.
TEST(HexDigits, LookalikesInsideLowerCaseHexRunsAreDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"a4ld0e9b7c3f", "a41d0e9b7c3f"},      {"7c0eS5d", "7c0e55d"},      {"9b2f6el", "9b2f6e1"},
        {"(a4id0e9b7c3f)", "(a41d0e9b7c3f)"},  {"e41d07c", "e41d07c"},      {"sha1sum", "sha1sum"},
        {"SF1427736590218", "SF1427736590218"}, {"deadbeef", "deadbeef"},    {"0x1fl", "0x1fl"},
        {"ll1l2ab", "ll1l2ab"},                 {"available", "available"}, {"b1ocked", "b1ocked"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(platform::WordFixUps::withHexDigits(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

// The neural reader gives a repeated character once unless a blank falls between ("https:/"); a
// surer reading of the same word restores the repeat, and nothing else.
TEST(RepeatsRestored, OnlyDoubledCharactersAreTaken) {
    const struct {
        const char* mine;
        const char* spelled;
        bool taken;
    } cases[] = {
        {"https:/teacorner.example.org", "https://teacorner.example.org", true},
        {"Quilon", "Quillon", true},
        {"Quilon", "Quilllon", true},
        {"Hello", "Helllo", true},
        {"Quilon", "Quillion", false},  // a letter more, not a repeat
        {"Quilon", "Quilon", false},
        {"Quilon", "Quiion", false},
        {"4821", "48221", true},
        {"4821", "A871", false},
        {"ab", "aab", true},
        {"ab", "abc", false},
    };
    for (const auto& c : cases) {
        const QString mine = QString::fromLatin1(c.mine);
        platform::RecognizedWord word{mine, QRect(0, 0, 10 * int(mine.size()), 20), 90, {}};
        for (qsizetype k = 0; k < mine.size(); ++k) word.symbols.push_back({QString(mine[k]), QRect(10 * int(k), 0, 10, 20)});
        EXPECT_EQ(platform::WordFixUps::withRepeatsRestored(word, QString::fromLatin1(c.spelled)), c.taken) << c.mine << " " << c.spelled;
        EXPECT_EQ(word.text, c.taken ? QString::fromLatin1(c.spelled) : mine) << c.mine;
        QString fromSymbols;
        for (const auto& s : word.symbols) fromSymbols += s.text;
        EXPECT_EQ(fromSymbols, word.text) << c.mine;
    }
    // The doubled character's box is shared by its two halves; the others keep theirs.
    platform::RecognizedWord url{QStringLiteral("s:/x"), QRect(0, 0, 40, 20), 90,
                                 {{"s", QRect(0, 0, 10, 20)}, {":", QRect(10, 0, 10, 20)}, {"/", QRect(20, 0, 10, 20)}, {"x", QRect(30, 0, 10, 20)}}};
    ASSERT_TRUE(platform::WordFixUps::withRepeatsRestored(url, QStringLiteral("s://x")));
    ASSERT_EQ(url.symbols.size(), 5u);
    EXPECT_EQ(url.symbols[2].box, QRect(20, 0, 5, 20));
    EXPECT_EQ(url.symbols[3].box, QRect(25, 0, 5, 20));
    EXPECT_EQ(url.symbols[4].box, QRect(30, 0, 10, 20));
}

// Where Tesseract's reading of a line is kept for its letters, its numbers are the neural reader's
// when it read the same number surely; words with letters, unsure numbers and a number under a
// longer one stay.
TEST(KeepNumbers, SureNeuralNumbersStandOverTesseractsOnTheSamePlace) {
    auto word = [](const char* text, int x, int width, double confidence) {
        return platform::RecognizedWord{QString::fromUtf8(text), QRect(x, 0, width, 20), confidence, {}};
    };
    platform::RecognizedLine tesseract{{}, {word("512,41", 0, 120, 90), word("грн", 130, 50, 90), word("7,", 200, 20, 80),
                                            word("302", 230, 40, 80), word("5", 300, 10, 80)}};
    const platform::RecognizedLine neural{{}, {word("812,44", 2, 118, 99), word("rpH", 130, 50, 95),
                                               word("7,302", 200, 70, 99), word("6", 300, 10, 60)}};
    platform::WordFixUps::keepNumbers(tesseract, neural, 90);
    QStringList texts;
    for (const auto& w : tesseract.words) texts << w.text;
    EXPECT_EQ(texts, (QStringList{"812,44", QString::fromUtf8("грн"), "7,", "302", "5"}));
    EXPECT_EQ(tesseract.words[0].box, QRect(2, 0, 118, 20));
}

// A network address's "://" read with one slash gets its second; a drive's "C:/" and other words
// stay as read.
TEST(UrlSlashes, OnlyANetworkSchemeGetsItsSecondSlash) {
    const std::pair<const char*, const char*> cases[] = {
        {"https:/forum.example.net", "https://forum.example.net"}, {"HTTP:/EXAMPLE.ORG", "HTTP://EXAMPLE.ORG"},
        {"ssh:/git@host", "ssh://git@host"},                       {"https://example.net", "https://example.net"},
        {"C:/Users", "C:/Users"},                                   {"notes:/draft", "notes:/draft"},
        {"https:/", "https:/"},                                     {"ratio:/2", "ratio:/2"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(platform::WordFixUps::withUrlSlashes(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

}  // namespace
