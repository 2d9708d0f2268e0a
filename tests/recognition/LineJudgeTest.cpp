// The line judge on hand-made lines (one drawn): which reading of a line stands once Tesseract has read it, and
// what a re-reading does to a line the neural reader kept. No Tesseract, no models.
#include "platform/recognition/LineJudge.h"
#include "support/HandMadeLines.h"
#include "support/LineFixtures.h"

#include <gtest/gtest.h>

namespace {

using platform::LineJob;
using platform::ModelFamily;
using platform::ScreenLanguageVote::ScreenLanguage;
using testsupport::readingFor;
namespace Judge = platform::LineJudge;

struct Read {
    const char* model;
    QString text;
    double confidence;
};

// A line with the neural reader's `neural` reading (unsure, so it never stands on its own) and
// Tesseract's `reads`.
LineJob jobOf(const QString& neural, const std::vector<Read>& reads, double probability = 0.6) {
    LineJob job(QRect(0, 0, 600, 50));
    if (!neural.isNull()) job.neural = testsupport::handReading(neural, probability);
    for (const Read& r : reads) job.readings[QString::fromLatin1(r.model)] = testsupport::handLine(r.text, r.confidence);
    return job;
}

const QImage& paper() {
    static QImage white = [] {
        QImage image(600, 50, QImage::Format_Grayscale8);
        image.fill(255);
        return image;
    }();
    return white;
}

struct JudgeCase {
    const char* name;
    ScreenLanguage screen;
    QString neural;
    std::vector<Read> reads;
    QString kept;
};

class LineJudgement : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(LineJudgement, KeepsTheReadingThatClearlyBestReadsTheLine) {
    const JudgeCase& c = GetParam();
    EXPECT_EQ(Judge::judge(jobOf(c.neural, c.reads), c.screen, paper()).text(), c.kept);
}

const ScreenLanguage kEnglish{ModelFamily::Latin, "eng"};
const ScreenLanguage kThai{ModelFamily::Thai, "tha"};

INSTANTIATE_TEST_SUITE_P(
    Table, LineJudgement,
    ::testing::Values(
        JudgeCase{"SameFamilyNeedsTenMore", kEnglish, {}, {{"eng", "Tres bien", 70}, {"fra", QStringLiteral("Très bien"), 78}}, "Tres bien"},
        JudgeCase{"SameFamilyTenMoreWins", kEnglish, {}, {{"eng", "Tres bien", 70}, {"fra", QStringLiteral("Très bien"), 85}},
                  QStringLiteral("Très bien")},
        JudgeCase{"AnotherScriptNeedsTwentyMore", kEnglish, {},
                  {{"eng", "Pa6oTa", 70}, {"rus", QStringLiteral("Работа"), 85}}, "Pa6oTa"},
        JudgeCase{"AnotherScriptTwentyMoreWins", kEnglish, {},
                  {{"eng", "Pa6oTa", 70}, {"rus", QStringLiteral("Работа"), 95}}, QStringLiteral("Работа")},
        // Bullets of a masked card number read as Thai digits are no Thai line.
        JudgeCase{"DigitsAreNoScript", kEnglish, {}, {{"eng", "**** 4821", 50}, {"tha", QStringLiteral("๑๑๑๑ 4821"), 96}},
                  "**** 4821"},
        // A reading that sees much less than the neural reader saw is no better reading.
        JudgeCase{"AReadingOfLessIsNoBetter", kEnglish, QStringLiteral("Delivery on time"),
                  {{"eng", "Delivery on time", 60}, {"rus", QStringLiteral("Де"), 99}}, "Delivery on time"},
        // Where the neural reader saw Chinese characters, no alphabet's reading stands, not even the
        // screen language's: a sure CJK reading does, and else the neural reading (here, on blank
        // paper, no word at all).
        JudgeCase{"AChineseLineTakesASureCjkReading", kEnglish, QStringLiteral("复制单号"),
                  {{"eng", "BHD", 95}, {"rus", QStringLiteral("БНД"), 99}, {"chi_sim", QStringLiteral("复制 单号"), 80},
                   {"kor", QStringLiteral("복제"), 70}},
                  QStringLiteral("复制 单号")},
        JudgeCase{"AChineseLineLeavesAnUnsureCjkReading", kEnglish, QStringLiteral("复制单号"),
                  {{"eng", "BHD", 95}, {"chi_sim", QStringLiteral("复制 单号"), 55}}, ""},
        JudgeCase{"AChineseLineOnAThaiScreenTakesNoThai", kThai, QStringLiteral("取件码"),
                  {{"tha", QStringLiteral("ฒร๒"), 96}, {"jpn", QStringLiteral("取件码"), 70}}, QStringLiteral("取件码")},
        JudgeCase{"AChineseLineWithoutACjkReadingTakesNoAlphabet", kEnglish, QStringLiteral("复制单号"),
                  {{"eng", "BHD", 95}, {"rus", QStringLiteral("БНД"), 99}, {"tha", QStringLiteral("ฒร"), 96}}, ""},
        JudgeCase{"AnUnsureReadingGoes", kEnglish, {}, {{"eng", "Inbox", 35}}, ""},
        // An icon the detector took for a line keeps only what both readers saw there.
        JudgeCase{"AnIconKeepsOnlyTheCountBothSaw", kEnglish, "42", {{"eng", QStringLiteral("© 42"), 70}}, "42"},
        JudgeCase{"AnIconWithNothingSeenGoes", kEnglish, "", {{"eng", "Q", 60}}, ""},
        JudgeCase{"OnAThaiScreenNoLineIsAnIcon", kThai, "", {{"tha", QStringLiteral("สวัสดี"), 90}}, QStringLiteral("สวัสดี")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineJudge, NeuralLinesAreCheckedAgainWhereTheLanguageHasLettersTheReaderLacks) {
    EXPECT_FALSE(Judge::rechecksNeuralLines(kEnglish));
    EXPECT_FALSE(Judge::rechecksNeuralLines({ModelFamily::ChineseSimplified, "chi_sim"}));
    EXPECT_TRUE(Judge::rechecksNeuralLines({ModelFamily::Latin, "fra"}));
    EXPECT_TRUE(Judge::rechecksNeuralLines({ModelFamily::Korean, "kor"}));

    const ScreenLanguage korean{ModelFamily::Korean, "kor"}, french{ModelFamily::Latin, "fra"};
    LineJob han = jobOf(QStringLiteral("丰丰"), {}, 0.95), initials = jobOf("JK", {}, 0.95);
    han.line = testsupport::handLine(QStringLiteral("丰丰"), 95);
    initials.line = testsupport::handLine("JK", 95);
    EXPECT_TRUE(Judge::needsRecheck(han, korean)) << "Hangul read as look-alike Chinese";
    EXPECT_TRUE(Judge::needsRecheck(initials, korean)) << "on another alphabet's screen two letters are a word";
    EXPECT_FALSE(Judge::needsRecheck(initials, french)) << "a Latin screen wants three";
    EXPECT_FALSE(Judge::needsRecheck(han, french));
    EXPECT_FALSE(Judge::needsRecheck(han, {ModelFamily::Thai, "tha"})) << "a Chinese line on a Thai screen stays";
    EXPECT_FALSE(Judge::needsRecheck(han, {ModelFamily::Cyrillic, "rus"}));
    EXPECT_TRUE(Judge::needsRecheck(han, {ModelFamily::Japanese, "jpn"})) << "kana read as Chinese";
}

// No word in a script the screen's text does not hold: the screen's language writes it, or its words
// hold eight letters of it.
struct HeldCase {
    const char* name;
    ScreenLanguage screen;
    std::vector<QString> lines;  // the chosen readings
    QString kept;                // every line's words left, a line a row
};

class HeldScripts : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldScripts, WordsOfAScriptTheScreenDoesNotHoldGo) {
    const HeldCase& c = GetParam();
    std::vector<LineJob> jobs;
    for (const QString& text : c.lines) {
        jobs.emplace_back(QRect(0, 0, 600, 50));
        jobs.back().line = testsupport::handLine(text, 90);
    }
    Judge::keepHeldScripts(jobs, c.screen);
    QStringList kept;
    for (const LineJob& job : jobs) kept.append(job.line.text());
    EXPECT_EQ(kept.join(QLatin1Char('\n')), c.kept);
}

const ScreenLanguage kChinese{ModelFamily::ChineseSimplified, "chi_sim"};
const ScreenLanguage kJapanese{ModelFamily::Japanese, "jpn"};

INSTANTIATE_TEST_SUITE_P(
    Table, HeldScripts,
    ::testing::Values(
        // Two icons of an English mail screen read as Thai letters.
        HeldCase{"IconsAsThaiOnAnEnglishScreen", kEnglish, {"Inbox 42", QStringLiteral("ฉะ"), QStringLiteral("Archive ร")},
                 "Inbox 42\n\nArchive"},
        HeldCase{"HangulGlyphOnAChineseScreen", kChinese, {QStringLiteral("设置 수"), QStringLiteral("通用")},
                 QStringLiteral("设置\n通用")},
        HeldCase{"CyrillicGlyphOnAThaiScreen", kThai, {QStringLiteral("สวัสดี Д")}, QStringLiteral("สวัสดี")},
        // A line of another script with enough letters is the screen's text.
        HeldCase{"ARussianLineOnAnEnglishScreen", kEnglish, {"Language", QStringLiteral("Русский язык")},
                 QStringLiteral("Language\nРусский язык")},
        HeldCase{"TheScreensOwnScriptStays", kThai, {QStringLiteral("ฉะ")}, QStringLiteral("ฉะ")},
        HeldCase{"KanaAndHanOnAJapaneseScreen", kJapanese, {QStringLiteral("設定 の")}, QStringLiteral("設定 の")},
        // The neural reader's own scripts, Latin and Chinese, and digits and signs stay anywhere.
        HeldCase{"LatinChineseAndSignsStayEverywhere", kThai, {QStringLiteral("Wi-Fi 设置 12:30 →")},
                 QStringLiteral("Wi-Fi 设置 12:30 →")},
        HeldCase{"AccentsStayOnAChineseScreen", kChinese, {QStringLiteral("Café 设置")}, QStringLiteral("Café 设置")}),
    [](const auto& info) { return std::string(info.param.name); });

// A Japanese line: the Japanese model reads the kana the neural reader has no classes for, the neural
// reader the Chinese characters. Words as (text, confidence), the model's reading in that order.
struct JapaneseCase {
    const char* name;
    QString neural;
    std::vector<std::pair<QString, double>> japanese;
    QString kept;
};

class JapaneseLine : public ::testing::TestWithParam<JapaneseCase> {};

TEST_P(JapaneseLine, TheNeuralReaderLendsItsChineseCharactersToWordsTheModelDoubted) {
    const JapaneseCase& c = GetParam();
    LineJob job = jobOf(c.neural, {}, 0.95);
    platform::RecognizedLine line;
    int x = 10;
    for (const auto& [text, confidence] : c.japanese) {
        line.words.push_back({text, QRect(x, 10, 40 * int(text.size()), 30), confidence, {}});
        x += 40 * int(text.size()) + 10;
    }
    job.readings[QStringLiteral("jpn")] = line;
    EXPECT_EQ(Judge::judge(job, kJapanese, paper()).text(), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JapaneseLine,
    ::testing::Values(
        // 晴 read as 計 in a word the model doubted.
        JapaneseCase{"ADoubtedMisreadingTakesTheNeuralCharacter", QStringLiteral("今日の天気晴"),
                     {{QStringLiteral("今日"), 90}, {QStringLiteral("の"), 90}, {QStringLiteral("天気"), 90},
                      {QStringLiteral("は"), 90}, {QStringLiteral("計れ"), 45}, {QStringLiteral("です"), 90}},
                     QStringLiteral("今日 の 天気 は 晴れ です")},
        // 歩 is no class of the neural reader, which reads its Chinese form 步: a sure word stays.
        JapaneseCase{"ASureWordKeepsItsCharacters", QStringLiteral("步道を"),
                     {{QStringLiteral("歩道"), 92}, {QStringLiteral("を"), 90}, {QStringLiteral("渡る"), 90}},
                     QStringLiteral("歩道 を 渡る")},
        // A simplified form is no Japanese character, however sure.
        JapaneseCase{"ASimplifiedFormIsNeverLent", QStringLiteral("言语地域"),
                     {{QStringLiteral("言語"), 50}, {QStringLiteral("と"), 90}, {QStringLiteral("地域"), 90}},
                     QStringLiteral("言語 と 地域")},
        // A word the model doubted below keeping stays where the neural reader read its 車.
        JapaneseCase{"ADoubtedWordTheNeuralReaderConfirmsStays", QStringLiteral("車場"),
                     {{QStringLiteral("駐車"), 30}, {QStringLiteral("場"), 90}, {QStringLiteral("あり"), 90}},
                     QStringLiteral("駐車 場 あり")},
        JapaneseCase{"AnUnconfirmedDoubtedWordGoes", QStringLiteral("場"),
                     {{QStringLiteral("駐車"), 30}, {QStringLiteral("場"), 90}, {QStringLiteral("あり"), 90}},
                     QStringLiteral("場 あり")},
        // A doubted word between two sure ones is a word of the line; at its end, or in no Japanese
        // letters, or below any sureness, it goes.
        JapaneseCase{"ADoubtedWordBetweenSureOnesStays", QStringLiteral("点"),
                     {{QStringLiteral("ポイント"), 95}, {QStringLiteral("貯まり"), 39}, {QStringLiteral("ました"), 96}},
                     QStringLiteral("ポイント 貯まり ました")},
        JapaneseCase{"ADoubtedWordAtTheEndGoes", QStringLiteral("点"),
                     {{QStringLiteral("ポイント"), 95}, {QStringLiteral("ました"), 96}, {QStringLiteral("貯まり"), 39}},
                     QStringLiteral("ポイント ました")},
        JapaneseCase{"ADoubtedSignBetweenSureWordsGoes", QStringLiteral("点"),
                     {{QStringLiteral("ポイント"), 95}, {QStringLiteral("©"), 39}, {QStringLiteral("ました"), 96}},
                     QStringLiteral("ポイント ました")},
        JapaneseCase{"AWordReadAlmostBlindlyGoes", QStringLiteral("点"),
                     {{QStringLiteral("ポイント"), 95}, {QStringLiteral("貯まり"), 10}, {QStringLiteral("ました"), 96}},
                     QStringLiteral("ポイント ました")}),
    [](const auto& info) { return std::string(info.param.name); });

// The Japanese model's characters paired with ones the neural reader saw are placed where it saw
// them (its output columns are where the glyphs are); kana it has no classes for are not placed. A
// character the model writes is lent though China simplified it.
TEST(LineJudge, JapaneseCharactersArePlacedWhereTheNeuralReaderSawThem) {
    LineJob job(QRect(100, 0, 600, 50));
    job.neural = testsupport::handReading(QStringLiteral("電車10分到着"), 0.95);
    job.neural->centres = {20, 60, 110, 130, 180, 260, 300};
    platform::RecognizedLine line;
    int x = 100;
    for (const QString& text : {QStringLiteral("電車"), QStringLiteral("は"), QStringLiteral("10分"),
                                QStringLiteral("に"), QStringLiteral("到潮")}) {
        platform::RecognizedWord w{text, QRect(x, 10, 40 * int(text.size()), 30), text == "到潮" ? 30.0 : 90.0, {}};
        for (qsizetype k = 0; k < text.size(); ++k) w.symbols.push_back({text.mid(k, 1), QRect(x + 40 * int(k), 10, 40, 30)});
        line.words.push_back(w);
        x += 40 * int(text.size()) + 10;
    }
    job.readings[QStringLiteral("jpn")] = line;
    const ScreenLanguage withAlphabet{ModelFamily::Japanese, "jpn",
                                      std::make_shared<const platform::ModelAlphabet>(QStringLiteral("電車は分に到着潮"))};
    const platform::RecognizedLine judged = Judge::judge(job, withAlphabet, paper());
    EXPECT_EQ(judged.text(), QStringLiteral("電車 は 10分 に 到着"));
    std::vector<std::pair<QString, double>> placed;
    for (const auto& w : judged.words)
        for (const auto& s : w.symbols) placed.emplace_back(s.text, s.seenAt.value_or(-1));
    const std::vector<std::pair<QString, double>> expected{{"電", 120}, {"車", 160}, {"は", -1}, {"1", 210}, {"0", 230},
                                                           {"分", 280}, {"に", -1}, {"到", 360}, {"着", 400}};
    EXPECT_EQ(placed, expected);
    // Without the model's alphabet "着", a simplified form of "著" in China, is not lent.
    EXPECT_EQ(Judge::judge(job, kJapanese, paper()).text(), QStringLiteral("電車 は 10分 に 到潮"));

    // Readings with no character in common pair characters anywhere: none is placed ("一一", the
    // long vowel marks of "チーズケーキ" read as the character for one, paired with "ー" and "キ").
    LineJob marks(QRect(100, 0, 600, 50));
    marks.neural = testsupport::handReading(QStringLiteral("一一"), 0.6);
    marks.neural->centres = {35, 185};
    platform::RecognizedWord cake{QStringLiteral("チーズケーキ"), QRect(100, 10, 300, 30), 90, {}};
    for (qsizetype k = 0; k < cake.text.size(); ++k) cake.symbols.push_back({cake.text.mid(k, 1), QRect(100 + 50 * int(k), 10, 50, 30)});
    marks.readings[QStringLiteral("jpn")].words = {cake};
    for (const auto& w : Judge::judge(marks, withAlphabet, paper()).words)
        for (const auto& s : w.symbols) EXPECT_FALSE(s.seenAt.has_value()) << s.text.toStdString();
}

TEST(LineJudge, ASureReReadingInTheScreensLettersReplacesTheNeuralLine) {
    const ScreenLanguage korean{ModelFamily::Korean, "kor"};
    LineJob sure = jobOf(QStringLiteral("丰丰"), {{"kor", QStringLiteral("배송"), 70}}, 0.95);
    sure.line = testsupport::handLine(QStringLiteral("丰丰"), 95);
    Judge::recheck(sure, korean);
    EXPECT_EQ(sure.line.text(), QStringLiteral("배송"));

    LineJob unsure = jobOf(QStringLiteral("丰丰"), {{"kor", QStringLiteral("배송"), 50}}, 0.95);
    unsure.line = testsupport::handLine(QStringLiteral("丰丰"), 95);
    Judge::recheck(unsure, korean);
    EXPECT_EQ(unsure.line.text(), QStringLiteral("丰丰"));

    // A French re-reading that lost a word lends only its accents.
    const ScreenLanguage french{ModelFamily::Latin, "fra"};
    LineJob title = jobOf("Livraison prevue demain", {{"fra", QStringLiteral("Livraison prévue"), 90}}, 0.95);
    title.line = testsupport::handLine("Livraison prevue demain", 95);
    Judge::recheck(title, french);
    EXPECT_EQ(title.line.text(), QStringLiteral("Livraison prévue demain"));
}

// Initials on an avatar's disc are no dictionary's word: a re-reading in the screen's letters that is
// less sure than a line's must be still replaces the neural reader's Latin look-alikes there, and
// only there.
TEST(LineJudge, InitialsOnADiscTakeTheScreensLettersWhenFairlySure) {
    const ScreenLanguage ukrainian{ModelFamily::Cyrillic, "ukr"};
    for (const bool onDisc : {true, false}) {
        LineJob job = jobOf(QStringLiteral("TF"), {{"ukr", QStringLiteral("ТГ"), 50}}, 0.95);
        job.line = testsupport::handLine(QStringLiteral("TF"), 95);
        job.onDisc = onDisc;
        Judge::recheck(job, ukrainian);
        EXPECT_EQ(job.line.text(), onDisc ? QStringLiteral("ТГ") : QStringLiteral("TF")) << onDisc;
    }
    LineJob doubted = jobOf(QStringLiteral("TF"), {{"ukr", QStringLiteral("ТГ"), 42}}, 0.95);
    doubted.line = testsupport::handLine(QStringLiteral("TF"), 95);
    doubted.onDisc = true;
    Judge::recheck(doubted, ukrainian);
    EXPECT_EQ(doubted.line.text(), QStringLiteral("TF"));
}

// A Korean re-reading that spells the neural reading's digits alike and gives Hangul where the
// neural reader gave a Chinese look-alike replaces it, though less sure than a re-reading must be
// otherwise; one that reads the digits otherwise, or gives more or fewer letters, does not.
TEST(LineJudge, AReReadingThatConfirmsAllButTheLookAlikesReplacesThem) {
    const ScreenLanguage korean{ModelFamily::Korean, "kor"};
    const std::pair<const char*, const char*> cases[] = {
        {"2,000원", "2,000원"}, {"3,000원", "2,000是"}, {"2,000원화", "2,000是"}, {"원", "2,000是"}};
    for (const auto& [reread, kept] : cases) {
        LineJob job = jobOf(QStringLiteral("2,000是"), {{"kor", QString::fromUtf8(reread), 56}}, 0.95);
        job.line = testsupport::handLine(QStringLiteral("2,000是"), 95);
        Judge::recheck(job, korean);
        EXPECT_EQ(job.line.text(), QString::fromUtf8(kept)) << reread;
    }
}

// Which models may read a line at all: a reading that could never stand is not asked for.
struct ReadOverCase {
    const char* name;
    QString neural;
    double probability;
    const char* model;
    bool may;
};

class ReadOver : public ::testing::TestWithParam<ReadOverCase> {};

TEST_P(ReadOver, NoModelReadsALineItsReadingCouldNeverStandFor) {
    const ReadOverCase& c = GetParam();
    EXPECT_EQ(Judge::mayReadOver(jobOf(c.neural, {}, c.probability), c.model), c.may);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadOver,
    ::testing::Values(
        ReadOverCase{"SureLatinNotByAnotherScript", "Delivery on time", 0.85, "rus", false},
        ReadOverCase{"SureLatinNotByThai", "Inbox", 0.95, "tha", false},
        ReadOverCase{"SureLatinByAnotherLatinLanguage", "Livraison prevue", 0.85, "fra", true},
        ReadOverCase{"UnsureLatinByAnyScript", "Pa6oTa", 0.7, "rus", true},
        ReadOverCase{"SureAccentedLatinNotByKorean", QStringLiteral("Préparée"), 0.93, "kor", false},
        ReadOverCase{"ChineseNotByLatin", QStringLiteral("复制单号"), 0.95, "eng", false},
        ReadOverCase{"ChineseByChinese", QStringLiteral("复制单号"), 0.95, "chi_sim", true},
        ReadOverCase{"NoNeuralReadingAnyModel", QString(), 0, "tha", true}),
    [](const auto& info) { return std::string(info.param.name); });

// On an English screen a sure neural reading of a plain Latin line stands, even where an accented
// model's dictionary read a piece of it more surely in the same letters ("T0KEN=ghp," of a
// terminal's secret): only a reading in another script beats it.
TEST(LineJudge, ASureNeuralReadingStandsOverTheSameLettersReadByAnotherModel) {
    const auto drawn = testsupport::drawTextPage({"GITHUB_TOKEN=ghp_x7Kq2mN9"}, {.size = {500, 60}, .firstBaseline = 40});
    const QImage ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
    const QRect area = drawn.lines[0].adjusted(-4, -6, 4, 6);
    platform::LineJob job(area);
    job.neural = readingFor(drawn, area);
    for (double& p : job.neural->probabilities) p = 0.98;
    job.readings[QStringLiteral("eng")] = testsupport::handLine(QStringLiteral("GITHUB_TOKEN=ghp_x7Kq2nNO"), 0);
    job.readings[QStringLiteral("vie")] = testsupport::handLine(QStringLiteral("6ITHUB T0KEN=ghp, x7Kq2nN9"), 40);
    job.readings[QStringLiteral("vie")].words[1].confidence = 70;
    const platform::ScreenLanguageVote::ScreenLanguage english{platform::ModelFamily::Latin, "eng"};
    EXPECT_EQ(platform::LineJudge::judge(job, english, ink).text(), QStringLiteral("GITHUB_TOKEN=ghp_x7Kq2mN9"));
}

}  // namespace
