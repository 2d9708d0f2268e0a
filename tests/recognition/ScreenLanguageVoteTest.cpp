// The screen-language vote on hand-made lines: readings, dictionary counts and neural readings are
// written here, so the vote is tested without Tesseract or the models.
#include "platform/recognition/ScreenLanguageVote.h"
#include "recognition/RecognitionModels.h"
#include "support/HandMadeLines.h"

#include <tuple>

#include <gtest/gtest.h>

namespace {

using platform::LineJob;
using platform::ModelFamily;
namespace Vote = platform::ScreenLanguageVote;

struct Read {
    const char* model;
    QString text;
    double confidence;
    int known = 0;
    int accented = 0;
};

LineJob jobOf(const std::vector<Read>& reads, QRect area = QRect(0, 0, 400, 40)) {
    LineJob job(area);
    for (const Read& r : reads) {
        const QString model = QString::fromLatin1(r.model);
        job.readings[model] = testsupport::handLine(r.text, r.confidence);
        job.spelled[model] = {0, r.known, r.accented};
    }
    return job;
}

// A job the neural reader kept (`settled`) or left, reading `text` surely.
LineJob neuralJob(const QString& text, bool settled) {
    LineJob job(QRect(0, 0, 400, 40));
    job.neural = testsupport::handReading(text, 0.95);
    job.settled = settled;
    if (settled) job.line = testsupport::handLine(text, 95);
    return job;
}

const QStringList kHeads{"eng", "chi_sim", "chi_tra", "kor", "jpn", "rus", "tha"};

struct FamilyCase {
    const char* name;
    std::vector<std::vector<Read>> lines;
    ModelFamily family;
};

class FamilyVote : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(FamilyVote, GoesToTheFamilyThatReadsTheSampleBest) {
    std::vector<LineJob> jobs;
    std::vector<std::size_t> sample;
    for (const auto& reads : GetParam().lines) {
        sample.push_back(jobs.size());
        jobs.push_back(jobOf(reads));
    }
    EXPECT_EQ(Vote::familyVote(jobs, sample, kHeads), GetParam().family);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FamilyVote,
    ::testing::Values(
        // Between alphabets the confident nonsense loses to the reading its dictionary spells.
        FamilyCase{"AlphabetsByTheirDictionaries",
                   {{{"eng", "Pa6oTa Bcex", 90, 0}, {"rus", QStringLiteral("Работа всех"), 80, 9}}},
                   ModelFamily::Cyrillic},
        FamilyCase{"OtherScriptsByTheSurestReading",
                   {{{"eng", "IIl lI", 40}, {"chi_sim", QStringLiteral("设置 中心"), 88}, {"tha", QStringLiteral("ฒร"), 70}}},
                   ModelFamily::ChineseSimplified},
        // Each line votes with its letters: a long English line outweighs two Thai letters.
        FamilyCase{"LinesWeighTheirLetters",
                   {{{"eng", "ab", 50}, {"tha", QStringLiteral("ฒร"), 90}},
                    {{"eng", "Delivery tomorrow morning", 85}, {"tha", QStringLiteral("ฒ"), 60}}},
                   ModelFamily::Latin},
        // Kana read surely make the screen Japanese, however surely a Chinese model read the other
        // lines (or the kana lines as look-alikes); a kana or two read unsurely don't.
        FamilyCase{"SureKanaMakeItJapanese",
                   {{{"chi_sim", QStringLiteral("JR 中央 线快速 东京 行"), 74}, {"jpn", QStringLiteral("JR 中 央 演 決"), 57}},
                    {{"chi_sim", QStringLiteral("定期 券 1 办 月"), 80}, {"jpn", QStringLiteral("定期 券 1 か 月"), 75}},
                    {{"chi_sim", QStringLiteral("者 十 运 赁"), 60}, {"jpn", QStringLiteral("きっ ぷ 運 賃"), 93}}},
                   ModelFamily::Japanese},
        FamilyCase{"HangulReadAsKanaStaysKorean",
                   {{{"kor", QStringLiteral("화면 밝기"), 96}, {"jpn", QStringLiteral("ケ ロ ハ ン"), 80}},
                    {{"kor", QStringLiteral("새 폴더 만들기"), 95}, {"jpn", QStringLiteral("ヘ ト ロ"), 75}}},
                   ModelFamily::Korean},
        FamilyCase{"UnsureKanaDoNot",
                   {{{"chi_sim", QStringLiteral("订好了 一共"), 91}, {"jpn", QStringLiteral("本 好 了 一 共"), 84}},
                    {{"chi_sim", QStringLiteral("企 健 出 对"), 60}, {"jpn", QStringLiteral("守 遇 き き"), 29}}},
                   ModelFamily::ChineseSimplified},
        FamilyCase{"NoReadingKeepsTheFirstFamily", {{}}, ModelFamily::Latin}),
    [](const auto& info) { return std::string(info.param.name); });

struct LanguageCase {
    const char* name;
    std::vector<Read> reads;  // one sample line, read by every member
    const char* language;
};

class LanguageVote : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageVote, TheFirstLanguageStaysUnlessAnotherSpellsClearlyMore) {
    const std::vector<LineJob> jobs{jobOf(GetParam().reads)};
    EXPECT_EQ(Vote::languageVote(jobs, {0}, {"eng", "fra", "ita", "deu"}), QString::fromLatin1(GetParam().language));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LanguageVote,
    ::testing::Values(
        LanguageCase{"ClearlyMoreWins",
                     {{"eng", "x", 80, 10}, {"fra", "x", 80, 11}, {"ita", "x", 80, 9}, {"deu", "x", 80, 20}},
                     "deu"},
        LanguageCase{"ACloseCallStaysFirst",
                     {{"eng", "x", 80, 20}, {"fra", "x", 80, 22}, {"ita", "x", 80, 24}, {"deu", "x", 80, 3}},
                     "eng"},
        LanguageCase{"AccentedWordsWinWithAsMuchElse",
                     {{"eng", "x", 80, 20}, {"fra", "x", 80, 20, 6}, {"ita", "x", 80, 12, 2}, {"deu", "x", 80, 0}},
                     "fra"},
        LanguageCase{"AFewAccentedLettersAreNoWin",
                     {{"eng", "x", 80, 20}, {"fra", "x", 80, 20, 2}, {"ita", "x", 80, 0}, {"deu", "x", 80, 0}},
                     "eng"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenLanguageVote, TheFirstLanguageSpellsTheScreenOnlyWithMostOfEnoughWordsAndNoAccents) {
    const QStringList plain{"Delivery", "tomorrow", "morning"};
    const QStringList accented{"Livraison", QStringLiteral("prévue"), QStringLiteral("demain"), QStringLiteral("à"),
                               QStringLiteral("Orléans")};
    EXPECT_TRUE(Vote::firstSpellsScreen({60, 50, 0}, plain, "eng"));
    EXPECT_FALSE(Vote::firstSpellsScreen({60, 40, 0}, plain, "eng")) << "too few known";
    EXPECT_FALSE(Vote::firstSpellsScreen({30, 30, 0}, plain, "eng")) << "too few letters";
    EXPECT_FALSE(Vote::firstSpellsScreen({60, 50, 0}, accented, "eng")) << "accents mark another language";
    EXPECT_TRUE(Vote::firstSpellsScreen({60, 50, 0}, accented, "fra")) << "a language with accents has them";
}

TEST(ScreenLanguageVote, AScreenIsLatinWhenTheNeuralReaderKeptMostOfItAsPlainLetters) {
    std::vector<LineJob> jobs{neuralJob("Messages from Theo", true), neuralJob("Reply later today", true),
                              neuralJob(QStringLiteral("Réglages"), false)};
    EXPECT_TRUE(Vote::isLatinScreen(jobs, {"eng", "rus"}));
    EXPECT_FALSE(Vote::isLatinScreen(jobs, {"rus", "kor"})) << "no Latin model in the list";
    jobs.push_back(neuralJob(QStringLiteral("Ответить позже сегодня вечером"), false));
    jobs.push_back(neuralJob(QStringLiteral("Сообщения от Тео и других людей"), false));
    EXPECT_FALSE(Vote::isLatinScreen(jobs, {"eng", "rus"}));
}

TEST(ScreenLanguageVote, LinesTheNeuralReaderLeftUnreadCountAgainstALatinScreen) {
    // A Korean settings screen: the reader has no Hangul, so it reads the clock and "Wi-Fi" and
    // nothing of the wide Korean rows.
    std::vector<LineJob> jobs{neuralJob("9:41", true), neuralJob("Wi-Fi", true)};
    jobs[0].area = QRect(70, 50, 155, 84);
    jobs[1].area = QRect(34, 540, 172, 79);
    EXPECT_TRUE(Vote::isLatinScreen(jobs, {"eng", "kor"}));
    for (const QRect& row : {QRect(36, 394, 293, 81), QRect(40, 820, 346, 82), QRect(44, 1210, 489, 72),
                             QRect(81, 1507, 530, 76)}) {
        jobs.push_back(neuralJob(QString(), false));
        jobs.back().area = row;
    }
    EXPECT_FALSE(Vote::isLatinScreen(jobs, {"eng", "kor"}));
}

// A Japanese settings screen's rows as the neural reader read them: it has no kana, leaves them out
// and is sure of the Chinese characters around them.
struct SparseCase {
    const char* name;
    QString neural;
    QRect area;
    bool sparse;
};

class ReadsSparsely : public ::testing::TestWithParam<SparseCase> {};

TEST_P(ReadsSparsely, WhenTheReadingFillsLessThanHalfItsLine) {
    LineJob job(GetParam().area);
    job.neural = testsupport::handReading(GetParam().neural, 0.95);
    EXPECT_EQ(job.readsSparsely(), GetParam().sparse);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadsSparsely,
    ::testing::Values(SparseCase{"KanaLeftOut", QString::fromUtf8("触"), QRect(42, 823, 397, 75), true},
                      SparseCase{"TwoOfFiveCharacters", QString::fromUtf8("機内"), QRect(38, 396, 295, 78), true},
                      SparseCase{"NothingRead", QString(), QRect(50, 968, 428, 71), true},
                      SparseCase{"ATitle", QString::fromUtf8("設定"), QRect(24, 196, 278, 142), false},
                      SparseCase{"HanAndDigits", QString::fromUtf8("2時間14分"), QRect(851, 964, 283, 81), false},
                      SparseCase{"HanDigitsAndSigns", QString::fromUtf8("最終更新：今日8:15"), QRect(46, 1090, 392, 62), false},
                      SparseCase{"Latin", "Wi-Fi", QRect(35, 540, 170, 75), false},
                      SparseCase{"LatinSentence", "Reply later today", QRect(0, 0, 400, 40), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenLanguageVote, OnAScreenOfIdeographsTheHanModelsReadLinesLeftMostlyUnread) {
    LineJob kana(QRect(50, 968, 428, 71));
    kana.neural = testsupport::handReading(QString(), 0.0);
    EXPECT_FALSE(Vote::mayHold(kana, "jpn"));
    EXPECT_TRUE(Vote::mayHold(kana, "jpn", true));
    EXPECT_TRUE(Vote::mayHold(kana, "chi_sim", true));
    LineJob english = neuralJob("Reply later today", true);
    EXPECT_FALSE(Vote::mayHold(english, "jpn", true)) << "a line read whole is no kana line";

    std::vector<LineJob> jobs{neuralJob(QStringLiteral("设 OK"), true), neuralJob("Inbox", true)};
    EXPECT_FALSE(Vote::isIdeographScreen(jobs)) << "one ideograph is as often an icon";
    jobs.push_back(neuralJob(QString::fromUtf8("通知"), true));
    jobs.push_back(neuralJob(QString::fromUtf8("言語地域"), true));
    EXPECT_TRUE(Vote::isIdeographScreen(jobs));
}

TEST(ScreenLanguageVote, ChineseAndJapaneseModelsReadOnlyLinesShowingIdeographs) {
    const LineJob one = neuralJob(QStringLiteral("设 OK"), false), two = neuralJob(QStringLiteral("设置"), false);
    EXPECT_FALSE(Vote::mayHold(one, "chi_sim"));
    EXPECT_FALSE(Vote::mayHold(one, "jpn"));
    EXPECT_TRUE(Vote::mayHold(one, "kor")) << "Hangul the neural reader may read as anything";
    EXPECT_TRUE(Vote::mayHold(two, "chi_tra"));
    EXPECT_TRUE(Vote::mayHold(LineJob(QRect(0, 0, 10, 10)), "chi_sim")) << "without a neural reading";
}

// The script rule: a line where the neural reader saw Chinese characters is read by the Chinese,
// Japanese and Korean models only, whatever its first reading; every other line by any model, the
// Chinese and Japanese ones, the heaviest, only when asked for the screen's language.
struct ScriptCase {
    const char* name;
    QString neural;  // null: no neural reading
    const char* model;
    bool allows, holds;
};

class ScriptRule : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptRule, KeepsChineseLinesFromEveryAlphabetsModel) {
    const ScriptCase& c = GetParam();
    LineJob job(QRect(0, 0, 400, 40));
    if (!c.neural.isNull()) job.neural = testsupport::handReading(c.neural, 0.3);
    EXPECT_EQ(Vote::scriptAllows(job, c.model), c.allows);
    EXPECT_EQ(Vote::mayHold(job, c.model), c.holds);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptRule,
    ::testing::Values(
        ScriptCase{"HanLineNotThai", QStringLiteral("云雀快递"), "tha", false, false},
        ScriptCase{"HanLineNotCyrillic", QStringLiteral("查询单号"), "rus", false, false},
        ScriptCase{"HanLineNotLatin", QStringLiteral("复制 取件码"), "eng", false, false},
        ScriptCase{"HanLineNotAccentedLatin", QStringLiteral("运输中"), "vie", false, false},
        // An unsure reading with a brand name is no less Chinese.
        ScriptCase{"HanLineWithLatinNotLatin", QStringLiteral("Wi-Fi 设置"), "eng", false, false},
        ScriptCase{"HanLineBySimplifiedChinese", QStringLiteral("云雀快递"), "chi_sim", true, true},
        ScriptCase{"HanLineByTraditionalChinese", QStringLiteral("設定"), "chi_tra", true, true},
        ScriptCase{"HanLineByJapanese", QStringLiteral("東京"), "jpn", true, true},
        ScriptCase{"HangulReadAsHanByKorean", QStringLiteral("丰丰"), "kor", true, true},
        // One Chinese character is as often an icon.
        ScriptCase{"OneIdeographAnyModel", QStringLiteral("设 OK"), "tha", true, true},
        ScriptCase{"OneIdeographNotTheHeavyModels", QStringLiteral("设 OK"), "chi_sim", true, false},
        ScriptCase{"LatinLineByLatin", QStringLiteral("Inbox"), "eng", true, true},
        ScriptCase{"LatinLookAlikesByCyrillic", QStringLiteral("Pa6oTa"), "rus", true, true},
        ScriptCase{"LatinLineByJapaneseOnlyForTheScreen", QStringLiteral("Inbox"), "jpn", true, false},
        ScriptCase{"NoNeuralReadingAnyModel", QString(), "tha", true, true},
        ScriptCase{"NoNeuralReadingEvenHeavy", QString(), "chi_sim", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Chinese lines never vote for an alphabet, however surely the Thai model read their glyphs.
TEST(ScreenLanguageVote, ChineseLinesVoteOnlyAmongCjkFamilies) {
    std::vector<LineJob> jobs{neuralJob(QStringLiteral("云雀快递"), false), neuralJob(QStringLiteral("查询单号"), false)};
    for (LineJob& job : jobs) {
        job.readings["tha"] = testsupport::handLine(QStringLiteral("ฒรฉะ"), 95);
        job.readings["chi_sim"] = testsupport::handLine(job.neural->text, 70);
    }
    EXPECT_EQ(Vote::familyVote(jobs, {0, 1}, kHeads), ModelFamily::ChineseSimplified);
    EXPECT_EQ(Vote::languageLines(jobs, {0, 1}, ModelFamily::Thai, kHeads, false), std::vector<std::size_t>{});
}

TEST(ScreenLanguageVote, SampleIsTheWidestPendingLinesAndPlainLinesFillALatinSample) {
    std::vector<LineJob> jobs;
    for (int width : {100, 500, 300, 800, 200, 700}) jobs.push_back(jobOf({}, QRect(0, 0, width, 20)));
    EXPECT_EQ(Vote::sampleLines(jobs, {0, 1, 2, 3, 4, 5}), (std::vector<std::size_t>{3, 5, 1, 2}));
    EXPECT_EQ(Vote::sampleLines(jobs, {0, 4}), (std::vector<std::size_t>{4, 0}));

    // A Latin screen's language is told by the sample and, short of four lines, by the longest lines
    // the neural reader kept in plain letters.
    std::vector<LineJob> screen{neuralJob("Ruckruf", false), neuralJob("Ok", true), neuralJob("Jurgen Weiss Berlin", true),
                                neuralJob("Ubergabe ganztagig", true)};
    EXPECT_EQ(Vote::languageLines(screen, {0}, ModelFamily::Latin, {"eng"}, true),
              (std::vector<std::size_t>{0, 2, 3}));
    EXPECT_EQ(Vote::latinWords(screen), (QStringList{"Ruckruf", "Ok", "Jurgen", "Weiss", "Berlin", "Ubergabe", "ganztagig"}));
}

// The Latin languages worth reading the sample in, told by the common words of the neural reader's
// plain letters: the list's first always, the others with half the best one's common words.
struct CandidateCase {
    const char* name;
    QString screen;  // the neural reader's words
    QStringList candidates;
    const char* likeliest;      // "" when the words are too few to tell
    const char* unmistakable = "";  // the language no model need vote on
};

const QStringList kLatin{"eng", "fra", "ita", "deu", "spa", "por", "vie"};

class LatinCandidates : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(LatinCandidates, AreTheLanguagesWhoseCommonWordsTheScreenHolds) {
    const CandidateCase& c = GetParam();
    const QStringList words = c.screen.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EXPECT_EQ(Vote::latinCandidates(words, kLatin), c.candidates);
    EXPECT_EQ(Vote::likeliestLatin(words, kLatin), QString::fromLatin1(c.likeliest));
    EXPECT_EQ(Vote::unmistakableLatin(words, kLatin), QString::fromLatin1(c.unmistakable));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LatinCandidates,
    ::testing::Values(
        // Accents the neural reader has ("prévue") and those it lacks ("Qte") count alike.
        CandidateCase{"French", QStringLiteral("Votre commande est en route Livraison prévue entre 9 h et 13 h Sachet de "
                                               "250 g Qte 2 Suivre le colis"),
                      {"eng", "fra"}, "fra"},
        CandidateCase{"German", "Heute Dienstag Abendessen mit Jurgen Geburtstag von Jurgen Geschenk nicht vergessen GroBer "
                                "Saal bitte Laptop mitbringen",
                      {"eng", "deu"}, "deu"},
        CandidateCase{"Portuguese", "Transferir com Pix Passo 2 de 3 Confira os dados Nome do recebedor Voce vai transferir "
                                    "para Rafael Sem tarifa",
                      {"eng", "por"}, "por"},
        // Languages sharing the screen's short words ("para", "de") are all asked; on a tie the
        // earlier is the likelier.
        CandidateCase{"SharedWordsKeepCloseLanguages", QStringLiteral("Enviar a Lucia Guardar para después Calcetines técnicos "
                                                                "pack de 3 Cupon aplicado 15 % de descuento"),
                      {"eng", "fra", "spa", "por"}, "spa"},
        CandidateCase{"VietnameseReadPlain", "Hop thu den Chi gui em ban hop dong da ky Em kiem tra lai so tai khoan giup "
                                             "chi nhe",
                      {"eng", "vie"}, "vie"},
        // Many common words of one language and few of any other leave no doubt.
        CandidateCase{"UnmistakablyVietnamese", "Hop thu den Chi gui em ban hop dong da ky Em kiem tra lai so tai khoan "
                                                "cua minh nhe Anh chuyen di Da Lat moi nguoi chon anh dep nhat nhe",
                      {"eng", "vie"}, "vie", "vie"},
        // As many words shared with a close language are no proof.
        CandidateCase{"ManyWordsSharedWithACloseLanguage", "para de con los las el de para la de del que una para de "
                                                          "com os do",
                      {"eng", "spa", "por"}, "spa"},
        // A chat's short words are the commonest of all ("je", "tout", "hier"; "ich", "bin", "danke").
        CandidateCase{"FrenchChat", QStringLiteral("Je suis en retard il faut partir avant midi Merci pour tout à hier"),
                      {"eng", "fra"}, "fra"},
        CandidateCase{"GermanChat", "Bin gleich da Ich warte hier unten Danke dir", {"eng", "deu"}, "deu"},
        // Two common words tell nothing: every language is asked, as without the words.
        CandidateCase{"TooFewToTell", "Livraison de la commande 58-2219", kLatin, ""},
        // Cyrillic read as Latin look-alikes makes no common words ("Ha" for "на", "To" for "то").
        CandidateCase{"CyrillicLookAlikes", "Pa6oTa KaHabl Ha cy66oTy To OT4eT B4epa Bce KOHTaKTbI", kLatin, ""},
        // Digits, signs and lone letters are no words.
        CandidateCase{"NumbersAndSigns", "34,90 75,20 h 9:41 g · a e o y", kLatin, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenLanguageVote, CommonWordsTellALatinScreenWhenEnoughAndAShareOfItsWords) {
    const QStringList french = QStringLiteral("Votre commande est en route et le colis sur la table de la cuisine")
                                   .split(QLatin1Char(' '));
    EXPECT_TRUE(Vote::wordsTellLatin(french, kLatin));
    EXPECT_FALSE(Vote::wordsTellLatin(french, {"eng"})) << "no Latin language of the screen's in the list";
    EXPECT_FALSE(Vote::wordsTellLatin(french, {})) << "no Latin model at all";
    QStringList diluted = french;
    for (int k = 0; k < 60; ++k) diluted.append(QStringLiteral("KaHabl"));
    EXPECT_FALSE(Vote::wordsTellLatin(diluted, kLatin)) << "a few French words among many look-alikes";
    EXPECT_FALSE(Vote::wordsTellLatin(QStringList{"de", "la", "Livraison"}, kLatin)) << "too few";
    EXPECT_EQ(Vote::commonWordCounts(QStringList{"de", "la", "Für", "und"}, {"fra", "spa", "deu"}),
              (std::vector<int>{2, 2, 2})) << "a word counts for each language it is common in";
}

// The neural reader reads Hangul as Chinese characters, a letter or two, or nothing: a line it read
// as Latin words is no Korean line, and the Korean model is not started for it.
TEST(ScreenLanguageVote, LatinWordsRuleOutHangulButShortOrChineseReadingsDoNot) {
    const std::pair<QString, bool> table[] = {
        {"KOHTaKTbI", true},           {"Pa6oTa KaHabl", true},     {"Delivery", true},
        {QStringLiteral("罕是(3)"), false}, {"57H", false},               {"", false},
        {"1.25L 2,500", false},        {QStringLiteral("是 Samsung Pay"), false},
    };
    for (const auto& [text, rules] : table)
        EXPECT_EQ(Vote::latinWordsRuleOutHangul(neuralJob(text, false)), rules) << text.toStdString();
    EXPECT_FALSE(Vote::latinWordsRuleOutHangul(LineJob(QRect(0, 0, 10, 10)))) << "without a neural reading";
}

// The neural reader reads every Latin letter and Cyrillic as look-alikes: a wide line it read as no
// letter at all (Hangul, Thai, kana) is neither alphabet's, and their models are not asked. A narrow
// one may be a lone sign; digits and signs are read in every script.
TEST(ScreenLanguageVote, NoLettersOnAWideLineRuleOutTheAlphabets) {
    const std::tuple<QString, int, bool> table[] = {
        {"", 400, true},       {"12", 400, true},   {" 3:41 ", 400, true},   {"a", 400, false},
        {"KOHTaKTbI", 400, false}, {QStringLiteral("12,300是"), 400, false}, {"", 100, false},
    };
    for (const auto& [text, width, rules] : table) {
        LineJob job = neuralJob(text, false);
        job.area.setWidth(width);
        EXPECT_EQ(Vote::noLettersRuleOutAlphabets(job), rules) << text.toStdString() << " " << width;
    }
    EXPECT_FALSE(Vote::noLettersRuleOutAlphabets(LineJob(QRect(0, 0, 400, 40)))) << "without a neural reading";
}

// A screen most of whose wide pending lines the neural reader read as no letter at all is likely
// Korean: it reads Thai and Cyrillic as Latin letters, Chinese and Japanese as Chinese characters.
// One whose lines of Chinese characters mostly show traditional forms and leave no room for kana is
// likely Traditional Chinese (each line 40 pixels high: "機内" on 400 leaves room for kana).
struct LikelyCase {
    const char* name;
    std::vector<std::pair<QString, int>> lines;  // neural reading, width
    QStringList heads;
    const char* likely;
};

class LikelyHead : public ::testing::TestWithParam<LikelyCase> {};

TEST_P(LikelyHead, IsTheModelTheNeuralReadingLeavesLittleDoubtOf) {
    std::vector<LineJob> jobs;
    std::vector<std::size_t> pending;
    for (const auto& [text, width] : GetParam().lines) {
        jobs.push_back(neuralJob(text, false));
        jobs.back().area.setWidth(width);
        pending.push_back(jobs.size() - 1);
    }
    EXPECT_EQ(Vote::likelyHead(jobs, pending, GetParam().heads), QString::fromLatin1(GetParam().likely));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LikelyHead,
    ::testing::Values(
        LikelyCase{"Korean", {{"", 400}, {"12", 300}, {" ", 400}, {"", 250}, {"", 300}, {"Wi-Fi", 200}, {QStringLiteral("24,800是"), 300}}, kHeads, "kor"},
        LikelyCase{"NotMostLines", {{"", 400}, {"12", 300}, {" ", 400}, {"Wi-Fi", 200}, {QStringLiteral("24,800是"), 300}}, kHeads, ""},
        LikelyCase{"ThaiReadAsLatinJunk", {{"laeuuasnnsgu", 400}, {"", 300}, {"Waggajgauninanntd", 500}, {"ag", 300}}, kHeads, ""},
        LikelyCase{"CyrillicReadAsLookAlikes", {{"3aBTpa BCTpe4aeMcA", 400}, {"OTBeTHTb", 300}, {"", 300}}, kHeads, ""},
        LikelyCase{"CyrillicLettersAmongLookAlikes",
                   {{QStringLiteral(" PexИm nOnbOTy"), 400}, {QStringLiteral(" ΦOTO 3 BiμnyCTKИ "), 400}, {"OTBeTHTb", 300}, {"", 300}},
                   kHeads, "rus"},
        LikelyCase{"TooFewLines", {{"", 400}, {"", 300}}, kHeads, ""},
        LikelyCase{"NarrowLinesDontCount", {{"", 400}, {"", 300}, {"", 100}, {"Delivery", 400}}, kHeads, ""},
        LikelyCase{"NoKoreanModelInTheList", {{"", 400}, {"", 300}, {"", 400}}, {"eng", "jpn", "tha"}, ""},
        LikelyCase{"TraditionalChinese",
                   {{QStringLiteral("設定通知"), 200}, {QStringLiteral("帳號與安全"), 220}, {QStringLiteral("隱私權"), 150},
                    {QStringLiteral("一般"), 100}, {QStringLiteral("儲存空間"), 200}},
                   kHeads, "chi_tra"},
        LikelyCase{"JapaneseLeavesRoomForKana",
                   {{QStringLiteral("設定通知"), 200}, {QStringLiteral("機内"), 400}, {QStringLiteral("通知"), 400},
                    {QStringLiteral("帳號"), 100}},
                   kHeads, "jpn"},
        LikelyCase{"OneLineWithRoomIsNoJapaneseScreen",
                   {{QStringLiteral("機内"), 400}, {QStringLiteral("设置"), 100}, {QStringLiteral("账号与安全"), 220}},
                   kHeads, ""},
        LikelyCase{"TraditionalFormsWithRoomForKanaAreJapanese",
                   {{QStringLiteral("設定通知"), 200}, {QStringLiteral("帳號與安全"), 220}, {QStringLiteral("隱私權"), 150},
                    {QStringLiteral("儲存"), 400}, {QStringLiteral("顯示"), 400}},
                   kHeads, "jpn"},
        LikelyCase{"SimplifiedChinese", {{QStringLiteral("设置"), 100}, {QStringLiteral("账号与安全"), 220}, {QStringLiteral("隐私"), 100}}, kHeads, ""},
        LikelyCase{"FewTraditionalForms",
                   {{QStringLiteral("設定"), 100}, {QStringLiteral("一般"), 100}, {QStringLiteral("中文"), 100}}, kHeads, ""},
        LikelyCase{"NoTraditionalModelInTheList", {{QStringLiteral("設定通知"), 200}, {QStringLiteral("帳號"), 100}}, {"eng", "chi_sim", "jpn"}, ""}),
    [](const auto& info) { return info.param.name; });

// Within the likely family, the language the neural reading tells: Ukrainian writes "і", which the
// reader reads as a Latin "i" inside its look-alike words; Russian never does.
TEST(ScreenLanguageVote, TheLikelyLanguageIsUkrainianWhereLinesShowAnI) {
    const QStringList models{"eng", "rus", "ukr", "tha"};
    const auto jobsOf = [](const QStringList& texts) {
        std::vector<LineJob> jobs;
        for (const QString& t : texts) jobs.push_back(neuralJob(t, false));
        return jobs;
    };
    const std::vector<std::size_t> pending{0, 1, 2};
    const auto ukrainian = jobsOf({QStringLiteral(" ΦOTO 3 BiμnyCTKИ "), QStringLiteral(" PexИm nOnbOTy"), " MoBa Ta perioH "});
    EXPECT_EQ(Vote::likelyLanguage(ukrainian, pending, models, models), "ukr");
    const auto russian = jobsOf({QStringLiteral("OnnaTИTb KBapTИPy"), QStringLiteral(" AHHa CMИpHOBa"), "Tpuropn TuxoHoB"});
    EXPECT_EQ(Vote::likelyLanguage(russian, pending, models, models), "rus");
    EXPECT_EQ(Vote::likelyMember(ukrainian, pending, {"rus"}), "rus") << "without a Ukrainian model";
    EXPECT_EQ(Vote::likelyLanguage(jobsOf({"Delivery", "Settings", "Privacy"}), pending, models, models), "");
}

// A screen likely in a Cyrillic language showed Cyrillic letters, which the reader never reads on Thai:
// the family vote is held without the Thai model. Any other likely language, or none, asks every head.
TEST(ScreenLanguageVote, ALikelyCyrillicScreenIsVotedOnWithoutThai) {
    const QStringList models{"eng", "chi_sim", "kor", "rus", "ukr", "tha"};
    const QStringList heads = platform::RecognitionModels::familyHeads(models);
    ASSERT_EQ(heads, (QStringList{"eng", "chi_sim", "kor", "rus", "tha"}));
    std::vector<LineJob> jobs;
    for (const QString& t : {QStringLiteral(" ΦOTO 3 BiμnyCTKИ "), QStringLiteral(" PexИm nOnbOTy"), QStringLiteral(" MoBa Ta perioH ")})
        jobs.push_back(neuralJob(t, false));
    const QString likely = Vote::likelyLanguage(jobs, {0, 1, 2}, heads, models);
    ASSERT_EQ(likely, "ukr");
    EXPECT_EQ(Vote::voteHeads(heads, likely), (QStringList{"eng", "chi_sim", "kor", "rus"}));
    EXPECT_EQ(Vote::voteHeads(heads, "rus"), (QStringList{"eng", "chi_sim", "kor", "rus"}));
    for (const char* other : {"", "kor", "chi_tra", "eng", "tha"})
        EXPECT_EQ(Vote::voteHeads(heads, QString::fromLatin1(other)), heads) << other;
}

// The neural reader reads Thai as Latin letters only: a line it read with a Cyrillic or Greek letter
// among them is no Thai line.
TEST(ScreenLanguageVote, CyrillicLettersRuleOutThai) {
    const std::pair<QString, bool> table[] = {
        {QStringLiteral(" PexИm nOnbOTy"), true}, {QStringLiteral(" ΦOTO 3 BiμnyCTKИ "), true}, {"3aBTpa BCTpe4aeMcA", false},
        {"laeuuasnnsgu", false},                   {"", false},
    };
    for (const auto& [text, rules] : table)
        EXPECT_EQ(Vote::cyrillicLettersRuleOutThai(neuralJob(text, false)), rules) << text.toStdString();
}

}  // namespace
