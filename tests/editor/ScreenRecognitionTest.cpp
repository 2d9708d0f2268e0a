// The whole recogniser on drawn screens, its words found as the editor finds them: known words and
// their boxes in light and dark, the screen's language, icons, ideographs, lines at the picture's
// edge, and the recogniser without its worker.
#include "editor/DetectionSettings.h"
#include "editor/TextDetection.h"
#include "platform/Console.h"
#include "recognition/Scripts.h"
#include "platform/recognition/TwoStageTextRecognizer.h"
#include "support/LineFixtures.h"
#include "support/TextPage.h"

#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QTemporaryDir>

#include <string>

#include <gtest/gtest.h>

namespace {

using testsupport::page;
using platform::Script;
using testsupport::iou;

platform::TwoStageTextRecognizer& recognizer() {
    static platform::TwoStageTextRecognizer shared(2);
    return shared;
}

class RealRecognition : public ::testing::TestWithParam<bool> {};

TEST_P(RealRecognition, FindsEveryWordWithItsBoxAndLine) {
    const testsupport::TextPage page = testsupport::knownLinesPage(GetParam());
    const auto result = recognizer().recognize(page.image, {"en-US"});
    ASSERT_TRUE(result.ok()) << result.error.toStdString();

    platform::ConsoleCapture console;
    const auto words = lumaveil::detectWords(result.observations, page.image, 40);
    const auto lines = lumaveil::detectLines(result.observations, page.image, 40);
    ASSERT_TRUE(words && lines);
    for (const testsupport::DrawnWord& truth : page.words) {
        const bool found = std::any_of(words->rects.begin(), words->rects.end(), [&](const lumaveil::DetectedRect& r) {
            return r.word == truth.text && iou(r.rect, truth.ink) >= 0.5;
        });
        EXPECT_TRUE(found) << truth.text.toStdString();
    }
    EXPECT_EQ(words->rects.size(), page.words.size());
    ASSERT_EQ(lines->rects.size(), std::size_t(testsupport::kKnownLines.size()));
    for (qsizetype i = 0; i < testsupport::kKnownLines.size(); ++i) EXPECT_EQ(lines->rects[std::size_t(i)].word, testsupport::kKnownLines[i]);
    // The repeated word keeps its own range.
    const auto last = std::find_if(words->rects.rbegin(), words->rects.rend(),
                                   [](const lumaveil::DetectedRect& r) { return r.word == "data"; });
    ASSERT_NE(last, words->rects.rend());
    EXPECT_EQ(last->startIndex, 8);
    EXPECT_EQ(last->endIndex, 12);
    // Text 28 px high: the smallest line is a little over 20 px of ink.
    EXPECT_GT(words->pointSize, 15);
    EXPECT_LT(words->pointSize, 40);
}

INSTANTIATE_TEST_SUITE_P(Themes, RealRecognition, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });
using testsupport::readerInstalled;

// Every drawn word is one recognised word with its text and a box over its ink.
void expectEveryDrawnWord(const testsupport::TextPage& drawn, const std::vector<platform::TextObservation>& observations) {
    const auto words = lumaveil::detectWords(observations, drawn.image, 40);
    ASSERT_TRUE(words);
    for (const auto& truth : drawn.words)
        EXPECT_TRUE(std::any_of(words->rects.begin(), words->rects.end(), [&](const lumaveil::DetectedRect& r) {
            return r.word == truth.text && iou(r.rect, truth.ink) >= 0.5;
        })) << truth.text.toStdString() << QStringLiteral("@%1,%2,%3x%4").arg(truth.ink.x()).arg(truth.ink.y()).arg(truth.ink.width()).arg(truth.ink.height()).toStdString() << " among " << [&] {
            QString all;
            for (const auto& r : words->rects) all += r.word + QStringLiteral("@%1,%2,%3x%4 ").arg(r.rect.x()).arg(r.rect.y()).arg(r.rect.width()).arg(r.rect.height());
            return all.toStdString();
        }();
}

// ---- the screen's language ----

// Each Latin model reads every Latin screen confidently, its own accents included ("Júrgen" by the
// Spanish one); the screen's language is the one whose dictionary knows its words.
struct LanguageCase {
    const char* name;
    QStringList lines;
};

class ScreenLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ScreenLanguage, AccentedWordsAreReadInTheScreensLanguage) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    static platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = page(GetParam().lines);
    const auto result =
        recognizer.recognize(drawn.image, {"en-US", "es-ES", "pt-BR", "it-IT", "fr-FR", "de-DE", "vi-VT"});
    ASSERT_TRUE(result.ok());
    expectEveryDrawnWord(drawn, result.observations);
}

INSTANTIATE_TEST_SUITE_P(
    Latin, ScreenLanguage,
    ::testing::Values(LanguageCase{"German", {"Rückruf bei Jürgen Weiß", "Übergabe ganztägig", "Großer Saal"}},
                      LanguageCase{"French", {"Théière en grès émaillé", "Livraison prévue à Orléans", "Très bien"}},
                      LanguageCase{"FrenchHours", {"Livraison prévue jeudi 18 avril entre 9 h et 13 h", "Très bien"}},
                      LanguageCase{"Portuguese", {"Você recebeu uma transferência", "Instituição financeira"}},
                      LanguageCase{"Vietnamese", {"Hộp thư đến", "Nguyễn Phương Thảo", "Hợp đồng thuê nhà"}}),
    [](const auto& info) { return std::string(info.param.name); });

// On a Chinese screen the neural reader's own reading of a Chinese line stands, where Tesseract
// reads "¥" as "Y" and boxes the characters loosely.
TEST(LineRecognition, ChineseLinesKeepTheNeuralReading) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = testsupport::drawTextPage(
        {QStringLiteral("订好了，一共 ¥268.50"), QStringLiteral("蛋糕 已经 对过账 了")},
        {.size = {700, 160}, .pixelSize = 32, .family = QStringLiteral("Noto Sans CJK SC")});
    const auto result = recognizer.recognize(drawn.image, {"zh-Hans", "en-US"});
    ASSERT_TRUE(result.ok());
    QString all;
    for (const auto& o : result.observations)
        if (!o.candidates.empty()) all += o.candidates.front().string() + QLatin1Char('\n');
    EXPECT_TRUE(all.contains(QStringLiteral("¥268.50")) || all.contains(QStringLiteral("￥268.50"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("订好了"))) << all.toStdString();
}

// A terminal window at scale 1 prints its first column at the picture's left edge: the line's first
// letter is read and boxed with its word ("ATABASE_URL" before).
class EdgeLine : public ::testing::TestWithParam<int> {};

TEST_P(EdgeLine, ALineStartingAtThePicturesEdgeKeepsItsFirstLetter) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    static platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = testsupport::drawTextPage(
        {QStringLiteral("DATABASE_URL=postgres://ledger"), QStringLiteral("STRIPE_KEY=sk_test_4eC39HqLy"),
         QStringLiteral("$ git show --stat 3f9c2a7e41b08d5c")},
        {.size = {420, 150}, .pixelSize = 15, .firstBaseline = 40, .pitch = 40, .left = GetParam(),
         .family = QStringLiteral("DejaVu Sans Mono")});
    const auto result = recognizer.recognize(drawn.image, {"en-US"});
    ASSERT_TRUE(result.ok());
    const auto words = lumaveil::detectWords(result.observations, drawn.image, 40);
    ASSERT_TRUE(words);
    for (const QString& start : {QStringLiteral("DATABASE_URL"), QStringLiteral("STRIPE_KEY")}) {
        const auto truth = std::find_if(drawn.words.begin(), drawn.words.end(),
                                        [&](const testsupport::DrawnWord& w) { return w.text.startsWith(start); });
        ASSERT_NE(truth, drawn.words.end());
        const auto found = std::find_if(words->rects.begin(), words->rects.end(),
                                        [&](const lumaveil::DetectedRect& r) { return r.word.startsWith(start); });
        ASSERT_NE(found, words->rects.end()) << start.toStdString();
        EXPECT_LE(found->rect.left(), truth->ink.left()) << found->word.toStdString();
    }
    // A prompt at the edge stays a word of its own.
    const QRect prompt = drawn.box(QStringLiteral("$")), git = drawn.box(QStringLiteral("git"));
    EXPECT_TRUE(std::any_of(words->rects.begin(), words->rects.end(), [&](const lumaveil::DetectedRect& r) {
        return r.word == QLatin1String("git") && r.rect.contains(git) && !r.rect.intersects(prompt);
    }));
}

INSTANTIATE_TEST_SUITE_P(LeftEdge, EdgeLine, ::testing::Values(0, 1, 3));

// ---- icons ----

// Status-bar icons (signal bars, a battery) are found as lines; read as text they would be words
// nobody sees. The words beside them stay.
TEST(LineRecognition, StatusBarIconsGiveNoWords) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    static platform::TwoStageTextRecognizer recognizer(2);
    auto drawn = page({"9:41", "Messages from Theo", "Reply later today"});
    QPainter painter(&drawn.image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QRect bars(560, 22, 52, 30), battery(640, 24, 60, 26);
    for (int k = 0; k < 4; ++k) painter.drawRoundedRect(bars.left() + k * 14, bars.bottom() - 8 - k * 7, 9, 9 + k * 7, 2, 2);
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(battery.adjusted(0, 0, -6, 0), 6, 6);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(battery.adjusted(5, 5, -14, -5), 3, 3);
    painter.drawRect(battery.right() - 4, battery.top() + 8, 4, 10);
    painter.end();
    const auto result = recognizer.recognize(drawn.image, lumaveil::recognitionCodes(lumaveil::allCases<lumaveil::DetectLanguage>()));
    ASSERT_TRUE(result.ok());
    const auto words = lumaveil::detectWords(result.observations, drawn.image, 40);
    ASSERT_TRUE(words);
    for (const auto& r : words->rects)
        EXPECT_FALSE(r.rect.intersects(QRectF(bars.united(battery)))) << r.word.toStdString();
    for (const auto& truth : drawn.words)
        EXPECT_TRUE(std::any_of(words->rects.begin(), words->rects.end(), [&](const lumaveil::DetectedRect& r) {
            return r.word == truth.text && iou(r.rect, truth.ink) >= 0.5;
        })) << truth.text.toStdString();
}

// An English screen read with every language of the list is told English by its own words: the
// other Latin models never start, and between screens few engines stay started.
TEST(LineRecognition, AnEnglishScreenStartsNoOtherLatinModel) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = page({"Weekend reading list is ready", "Total due today", "Account settings and privacy",
                             "Message from the delivery team"});
    const auto result = recognizer.recognize(drawn.image, lumaveil::recognitionCodes(lumaveil::allCases<lumaveil::DetectLanguage>()));
    ASSERT_TRUE(result.ok());
    expectEveryDrawnWord(drawn, result.observations);
    const auto engines = recognizer.startedEngines();
    for (const char* other : {"fra", "ita", "deu", "spa", "por", "vie"}) EXPECT_EQ(engines.count(QString::fromLatin1(other)), 0u) << other;
    int started = 0;
    for (const auto& [languages, n] : engines) started += n;
    EXPECT_LE(started, 9);
}

// Bullets of a masked card number read by another script's model come out as its digits or
// letters ("๑", "ㅇ"); a reading mostly of digits and signs doesn't make the line that script's.
TEST(LineRecognition, MaskedDigitsAreNoOtherScript) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    static platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = page({"Checking account", QStringLiteral("•••• •••• •••• 4821"), "Available balance"});
    const auto result = recognizer.recognize(drawn.image, lumaveil::recognitionCodes(lumaveil::allCases<lumaveil::DetectLanguage>()));
    ASSERT_TRUE(result.ok());
    for (const auto& o : result.observations) {
        if (o.candidates.empty()) continue;
        const QString text = o.candidates.front().string();
        for (char32_t c : text.toUcs4()) {
            const Script script = platform::Scripts::scriptOf(QString::fromUcs4(&c, 1));
            EXPECT_TRUE(script != Script::Thai && script != Script::Hangul && script != Script::Cyrillic) << text.toStdString();
        }
    }
}

// A Chinese line is read by a Chinese or Japanese model or stays the neural reader's, whatever its
// first reading: drawn in two common CJK fonts, light on a strong colour and dark on white, with the
// whole default list, it never comes out in Thai, Cyrillic or Latin letters.
struct HanCase {
    const char* name;
    const char* family;
    QColor background, ink;
};

class HanLines : public ::testing::TestWithParam<HanCase> {};

TEST_P(HanLines, AreNeverReadByAnAlphabetsModel) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    const HanCase& c = GetParam();
    if (!QFontDatabase::families().contains(QString::fromLatin1(c.family))) GTEST_SKIP() << c.family << " is not installed";
    static platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = testsupport::drawTextPage(
        {QStringLiteral("云雀快递 查询单号"), QStringLiteral("您的包裹已到达驿站"), QStringLiteral("复制 取件码"),
         QStringLiteral("寄件人 收件人 运输中")},
        {.size = {640, 280}, .pixelSize = 30, .background = c.background, .ink = c.ink,
         .family = QString::fromLatin1(c.family)});
    const auto result = recognizer.recognize(drawn.image, lumaveil::recognitionCodes(lumaveil::allCases<lumaveil::DetectLanguage>()));
    ASSERT_TRUE(result.ok());
    QString all;
    for (const auto& o : result.observations)
        if (!o.candidates.empty()) all += o.candidates.front().string() + QLatin1Char('\n');
    for (char32_t ch : all.toUcs4()) {
        if (!QChar::isLetter(ch)) continue;
        const Script script = platform::Scripts::scriptOf(ch);
        EXPECT_TRUE(script != Script::Thai && script != Script::Cyrillic && !platform::Scripts::isLatin(script))
            << all.toStdString();
    }
    EXPECT_TRUE(all.contains(QStringLiteral("包裹"))) << all.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, HanLines,
    ::testing::Values(HanCase{"SansWhiteOnOrange", "Noto Sans CJK SC", QColor(255, 122, 0), Qt::white},
                      HanCase{"SansBlackOnWhite", "Noto Sans CJK SC", Qt::white, Qt::black},
                      HanCase{"SerifWhiteOnOrange", "Noto Serif CJK SC", QColor(255, 122, 0), Qt::white},
                      HanCase{"SerifBlackOnWhite", "Noto Serif CJK SC", Qt::white, Qt::black}),
    [](const auto& info) { return std::string(info.param.name); });

// A Thai screen read with the whole default list: the neural reader has no Thai (it reads it as Latin
// gibberish, a stacked title as unsure Chinese), so the family vote finds Thai; each phrase between
// spaces is one word, however the Thai model parts its letters, and SARA AM is written as typed.
TEST(LineRecognition, ThaiPhrasesAreReadWhole) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    if (!QFontDatabase::families().contains(QStringLiteral("Loma"))) GTEST_SKIP() << "no Thai font (fonts-thai-tlwg)";
    const QStringList lines{QStringLiteral("การแจ้งเตือน"), QStringLiteral("ภาษาและภูมิภาค ไทย"),
                            QStringLiteral("ชำระเงินแล้ว 120 บาท"), QStringLiteral("บ่ายสามโมงที่ร้านกาแฟ")};
    const testsupport::TextPageStyle style{.size = {760, 340}, .pixelSize = 40, .firstBaseline = 60, .pitch = 80,
                                           .family = QStringLiteral("Loma")};
    auto drawn = testsupport::drawTextPage(lines, style);
    // The font's tight boxes leave out Thai's stacked marks: each word's ink is measured as drawn.
    QFont font(style.family);
    font.setPixelSize(style.pixelSize);
    std::size_t k = 0;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        int x = style.left;
        for (const QString& word : lines[l].split(QLatin1Char(' '))) {
            drawn.words[k++].ink = testsupport::drawnInk(style.size, font, word, QPoint(x, style.firstBaseline + int(l) * style.pitch));
            x += QFontMetrics(font).horizontalAdvance(word + QLatin1Char(' '));
        }
    }
    const auto result = recognizer().recognize(drawn.image, lumaveil::recognitionCodes(lumaveil::allCases<lumaveil::DetectLanguage>()));
    ASSERT_TRUE(result.ok());
    expectEveryDrawnWord(drawn, result.observations);
}

// On a Japanese or Traditional Chinese screen the lines come out in the screen's own writing: kana
// lines read (the neural reader has them as look-alike Chinese characters or signs), and no simplified
// form where the screen's model reads the traditional or Japanese one.
struct WritingCase {
    const char* name;
    const char* family;
    QStringList lines;
    QStringList expected;   // each somewhere in the reading
    QStringList forbidden;  // simplified forms the neural reader gives
};

class ScreenWriting : public ::testing::TestWithParam<WritingCase> {};

TEST_P(ScreenWriting, LinesComeOutInTheScreensOwnForms) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    const WritingCase& c = GetParam();
    if (!QFontDatabase::families().contains(QString::fromLatin1(c.family))) GTEST_SKIP() << c.family << " is not installed";
    static platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = testsupport::drawTextPage(
        c.lines, {.size = {720, 60 + 70 * int(c.lines.size())}, .pixelSize = 36, .pitch = 70,
                  .family = QString::fromLatin1(c.family)});
    const auto result = recognizer.recognize(drawn.image, lumaveil::recognitionCodes(lumaveil::allCases<lumaveil::DetectLanguage>()));
    ASSERT_TRUE(result.ok());
    QString all;
    for (const auto& o : result.observations)
        if (!o.candidates.empty()) all += QString(o.candidates.front().string()).remove(QLatin1Char(' ')) + QLatin1Char('\n');
    for (const QString& want : c.expected) EXPECT_TRUE(all.contains(want)) << want.toStdString() << " in\n" << all.toStdString();
    for (const QString& not_ : c.forbidden) EXPECT_FALSE(all.contains(not_)) << not_.toStdString() << " in\n" << all.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ScreenWriting,
    ::testing::Values(
        WritingCase{"Japanese", "Noto Sans CJK JP",
                    {QStringLiteral("ログアウトしますか"), QStringLiteral("新しいフォルダ"), QStringLiteral("三鷹駅 2番線"),
                     QStringLiteral("次の電車は10分後に到着します")},
                    {QStringLiteral("ログアウトしますか"), QStringLiteral("新しいフォルダ"), QStringLiteral("到着します")},
                    {QStringLiteral("鹰")}},
        WritingCase{"TraditionalChinese", "Noto Sans CJK TC",
                    {QStringLiteral("查看帳戶資訊"), QStringLiteral("帳號與備份"), QStringLiteral("下一班列車將於10分鐘後抵達"),
                     QStringLiteral("選擇付款方式")},
                    {QStringLiteral("帳戶資訊"), QStringLiteral("帳號與備份")},
                    {QStringLiteral("帐"), QStringLiteral("选")}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the whole recogniser without its worker ----

// A stand-in for Node that says it is ready and dies on the first request as Node 18 died on the
// probability map's bytes: a stack on its standard error and exit 1.
constexpr char dyingNode[] = R"SH(#!/bin/sh
printf '{"ready":true}\n'
head -c 12 >/dev/null
cat >&2 <<'STACK'
line-reader.cjs:325
        if (bytes) process.stdout.write(bytes);
                                   ^

TypeError [ERR_INVALID_ARG_TYPE]: The "chunk" argument must be of type string or an instance of Buffer or Uint8Array. Received an instance of Uint8ClampedArray
    at new NodeError (node:internal/errors:405:5)
    at _write (node:internal/streams/writable:300:13)
{
  code: 'ERR_INVALID_ARG_TYPE'
}

Node.js v18.20.4
STACK
exit 1
)SH";

struct MissingWorkerCase {
    const char* name;
    bool dies;  // the stand-in above; else a program that does not exist
    QString failure;  // what the result and the console say of it
};

class LineRecognitionWithoutItsWorker : public ::testing::TestWithParam<MissingWorkerCase> {};

// OpenCV finds the lines the worker would have, and Tesseract reads them; the result says why the
// worker read none, and the console says it once however many screens follow.
TEST_P(LineRecognitionWithoutItsWorker, TesseractReadsEveryLineAndTheResultAndConsoleSayWhy) {
    SKIP_WITHOUT_DETECTOR();
    const MissingWorkerCase& c = GetParam();
    QTemporaryDir dir;
    QString node = QStringLiteral("no-such-node-program");
    if (c.dies) {
        node = dir.filePath(QStringLiteral("node"));
        QFile script(node);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(dyingNode);
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray saved = qgetenv("LUMAVEIL_NODE");
    qputenv("LUMAVEIL_NODE", node.toLocal8Bit());
    platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = page({"Account number 12345678", "Password hunter2 is secret"});
    platform::ConsoleCapture console;
    const auto first = recognizer.recognize(drawn.image, {"en-US"});
    const auto second = recognizer.recognize(drawn.image, {"en-US"});
    if (saved.isNull()) qunsetenv("LUMAVEIL_NODE");
    else qputenv("LUMAVEIL_NODE", saved);
    ASSERT_TRUE(first.ok());
    expectEveryDrawnWord(drawn, first.observations);
    EXPECT_EQ(second.observations.size(), first.observations.size());
    for (const auto& result : {first, second})
        EXPECT_TRUE(result.lineReaderFailure.contains(c.failure)) << result.lineReaderFailure.toStdString();
    int notes = 0;
    for (const QString& line : console.lines()) notes += line.contains(c.failure) ? 1 : 0;
    EXPECT_EQ(notes, 1) << console.lines().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Workers, LineRecognitionWithoutItsWorker,
    ::testing::Values(
        MissingWorkerCase{"NoNode", false, QStringLiteral("cannot run no-such-node-program: No such file or directory")},
        MissingWorkerCase{"DiesOnItsFirstAnswer", true,
                          QStringLiteral("TypeError [ERR_INVALID_ARG_TYPE]: The \"chunk\" argument must be of type string")}),
    [](const auto& info) { return std::string(info.param.name); });

// With its worker the result says nothing of it.
TEST(LineRecognition, WithItsWorkerTheResultHasNoReaderFailure) {
    SKIP_WITHOUT_DETECTOR();
    if (!readerInstalled()) GTEST_SKIP() << "needs the line reader's runtime and model";
    platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = page({"Account number 12345678"});
    const auto result = recognizer.recognize(drawn.image, {"en-US"});
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.lineReaderFailure.isEmpty()) << result.lineReaderFailure.toStdString();
}

}  // namespace
