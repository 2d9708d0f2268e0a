// The neural reading of a CJK line against Tesseract's in the screen's language: the character
// alignment, the simplified and traditional forms, and which characters the neural reading takes from
// the other. Hand-made readings; no Tesseract, no models.
#include "platform/recognition/CharacterAlignment.h"
#include "platform/recognition/HanForms.h"
#include "platform/recognition/ScreenForms.h"
#include "ScreenFormsCase.h"
#include "support/HandMadeLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using platform::ModelFamily;
using screenforms::FormsCase;
using screenforms::ScreenFormsTest;
using screenforms::testName;
namespace Align = platform::CharacterAlignment;
namespace Forms = platform::ScreenForms;
namespace Han = platform::HanForms;

std::u32string u32(const QString& s) {
    std::u32string out;
    for (char32_t c : s.toUcs4()) out.push_back(c);
    return out;
}

// The alignment written as "a=b" per pair, "a-" where the second has nothing, "-b" where the first has
// nothing, so a case reads as the pairing it expects.
QString pairing(const QString& first, const QString& second) {
    const std::u32string a = u32(first), b = u32(second);
    QStringList parts;
    for (const Align::Pair& p : Align::align(a, b)) {
        const QString x = p.first < 0 ? QStringLiteral("-") : QString::fromUcs4(&a[std::size_t(p.first)], 1);
        const QString y = p.second < 0 ? QStringLiteral("-") : QString::fromUcs4(&b[std::size_t(p.second)], 1);
        parts.append(p.first >= 0 && p.second >= 0 ? x + QLatin1Char('=') + y : x + y);
    }
    return parts.join(QLatin1Char(' '));
}

struct AlignCase {
    const char* name;
    QString first, second, pairs;
};

class CharacterAlignmentTest : public testing::TestWithParam<AlignCase> {};

TEST_P(CharacterAlignmentTest, PairsCharactersAtLeastEditDistance) {
    EXPECT_EQ(pairing(GetParam().first, GetParam().second), GetParam().pairs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterAlignmentTest,
    testing::Values(
        AlignCase{"same", "設定", "設定", "設=設 定=定"},
        AlignCase{"changed", "帐號", "帳號", "帐=帳 號=號"},
        // "購買項目" read without its third character: the others keep their partners.
        AlignCase{"missing", "購買目", "購買項目", "購=購 買=買 -項 目=目"},
        AlignCase{"extra", "乗換1回", "乗換回", "乗=乗 換=換 1- 回=回"},
        // A kana pairs with no Chinese character where leaving a character out pairs the rest.
        AlignCase{"across scripts", "言语地域", "言語と地域", "言=言 语=語 -と 地=地 域=域"},
        AlignCase{"empty second", "早い", "", "早- い-"},
        AlignCase{"empty first", "", "安い", "-安 -い"},
        AlignCase{"beyond the basic plane", QString::fromUcs4(U"𠮷野"), "吉野", QString::fromUcs4(U"𠮷=吉 野=野")}),
    [](const auto& info) { return testName(info.param.name); });

TEST(HanFormsTest, TellsSimplifiedFromTraditionalForms) {
    struct Case {
        char32_t simplified, traditional;
    };
    // Pairs where the two writings differ.
    for (const Case& c : {Case{U'帐', U'帳'}, Case{U'萤', U'螢'}, Case{U'项', U'項'}, Case{U'鹰', U'鷹'}, Case{U'赁', U'賃'}}) {
        EXPECT_EQ(Han::traditionalOf(c.simplified), c.traditional);
        EXPECT_EQ(Han::simplifiedOf(c.traditional), c.simplified);
        EXPECT_TRUE(Han::isSimplifiedForm(c.simplified));
        EXPECT_FALSE(Han::isSimplifiedForm(c.traditional));
        EXPECT_TRUE(Han::isTraditionalFormOf(c.traditional, c.simplified));
        EXPECT_FALSE(Han::isTraditionalFormOf(c.simplified, c.traditional));
    }
    // Characters both writings share, and what is no Chinese character at all, are their own forms.
    for (char32_t same : {U'台', U'定', U'川', U'あ', U'A', U'한'}) {
        EXPECT_EQ(Han::traditionalOf(same), same);
        EXPECT_EQ(Han::simplifiedOf(same), same);
        EXPECT_FALSE(Han::isSimplifiedForm(same));
        EXPECT_FALSE(Han::isTraditionalFormOf(same, same));
    }
    // A look-alike is no form of the other ("源" read for "螢").
    EXPECT_FALSE(Han::isTraditionalFormOf(U'螢', U'源'));
}

TEST_P(ScreenFormsTest, TakesTheScreensFormsWhereTheReadingsAlign) {
    const FormsCase& c = GetParam();
    const auto reading = testsupport::handReading(c.neural, c.neuralProbability);
    const auto taken = Forms::withScreenForms(reading, testsupport::handLine(c.other, c.otherConfidence), c.family);
    EXPECT_EQ(taken.text, c.expected);
    // Each character keeps its place and probability.
    EXPECT_EQ(taken.text.toUcs4().size(), c.neural.toUcs4().size());
    EXPECT_EQ(taken.probabilities, reading.probabilities);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenFormsTest,
    testing::Values(
        FormsCase{"traditional with a missing character", ModelFamily::ChineseTraditional, "帐號與購買目",
                  "帳號與購買項目", "帳號與購買目"},
        // Spaces in Tesseract's reading don't shift the alignment.
        FormsCase{"spaces", ModelFamily::ChineseTraditional, "帐户资讯", "帳 戶 資 訊", "帳戶資訊"},
        // On a simplified Chinese screen the neural reading is the screen's own writing.
        FormsCase{"simplified screen", ModelFamily::ChineseSimplified, "帐户", "帳戶", "帐户"},
        FormsCase{"nothing to align", ModelFamily::ChineseTraditional, "帐號", "", "帐號"}),
    [](const auto& info) { return testName(info.param.name); });

// Where the screen model's alphabet is known, a form it does not write is no form of the screen's.
// On a Japanese screen ("步" for "歩", the traditional "錄" for "録") the model's sure character
// stands there, and one it writes stands over its misreading, though China simplified it ("着", "著").
// On a Traditional Chinese screen a simplified form is its traditional form where the model writes
// that, whatever the model read there; a character traditional text writes too ("后") stays. Without
// the alphabet nothing is guessed.
TEST(ScreenFormsTest, AFormTheScreensModelDoesNotWriteGivesWay) {
    const platform::ModelAlphabet japanese(QStringLiteral("歩道登録到着潮"));
    const platform::ModelAlphabet traditional(QStringLiteral("餘額評價后來撰寫字"));
    struct Case {
        ModelFamily family;
        QString neural, other;
        double otherConfidence;
        QString withAlphabet, without;
    };
    for (const Case& c : {Case{ModelFamily::Japanese, "步道", "歩道", 90, "歩道", "步道"},
                          Case{ModelFamily::Japanese, "登錄", "登録", 90, "登録", "登錄"},
                          Case{ModelFamily::Japanese, "到着", "到潮", 90, "到着", "到潮"},
                          Case{ModelFamily::ChineseTraditional, "餘额", "餘字", 30, "餘額", "餘额"},
                          Case{ModelFamily::ChineseTraditional, "撰寫评價", "", 30, "撰寫評價", "撰寫评價"},
                          Case{ModelFamily::ChineseTraditional, "后来", "后來", 30, "后來", "后來"}}) {
        const auto reading = testsupport::handReading(c.neural, 0.95);
        const auto line = testsupport::handLine(c.other, c.otherConfidence);
        const auto* alphabet = c.family == ModelFamily::Japanese ? &japanese : &traditional;
        EXPECT_EQ(Forms::withScreenForms(reading, line, c.family, alphabet).text, c.withAlphabet) << c.neural.toStdString();
        EXPECT_EQ(Forms::withScreenForms(reading, line, c.family).text, c.without) << c.neural.toStdString();
    }
}

// A character the neural reader dropped comes back where its reading leaves room for it and the
// screen's model read it surely; it is placed in the gap, between its neighbours.
TEST(ScreenFormsTest, TakesDroppedCharactersWhereTheReadingLeavesRoom) {
    struct Case {
        const char* name;
        std::vector<double> centres;  // of "購買目", 20 px apart where nothing was dropped
        double confidence;
        QString expected;
    };
    for (const Case& c : {Case{"room", {10, 30, 70}, 90, "購買項目"}, Case{"no room", {10, 30, 50}, 90, "購買目"},
                          Case{"unsure", {10, 30, 70}, 50, "購買目"}}) {
        auto reading = testsupport::handReading("購買目", 0.95);
        reading.centres = c.centres;
        const auto taken = Forms::withScreenForms(reading, testsupport::handLine("購買項目", c.confidence),
                                                  ModelFamily::ChineseTraditional);
        EXPECT_EQ(taken.text, c.expected) << c.name;
        ASSERT_EQ(taken.centres.size(), std::size_t(taken.text.size())) << c.name;
        ASSERT_EQ(taken.probabilities.size(), taken.centres.size()) << c.name;
        EXPECT_TRUE(std::is_sorted(taken.centres.begin(), taken.centres.end())) << c.name;
    }
}

// A character the neural reader has no class for is lost wherever it stands: it comes back from the
// screen's model's sure reading with no room to show for it, between characters, before the first
// and after the last, each about a character's width from its neighbour. One the reader could have
// read needs the room.
TEST(ScreenFormsTest, TakesCharactersTheReaderHasNoClassesForWhereverTheyStand) {
    const auto alphabet = std::make_shared<const platform::ModelAlphabet>(QStringLiteral("確約存冊會員選付款方式"));
    struct Case {
        QString neural;
        std::vector<double> centres;
        QString other, expected;
    };
    for (const Case& c : {Case{"確約", {20, 140}, "確認 預約", "確認預約"}, Case{"存", {60}, "儲存", "儲存"},
                          Case{"冊會員", {60, 100, 140}, "註冊 會 員", "註冊會員"},
                          Case{"選", {60}, "選擇", "選擇"}, Case{"確約", {20, 60}, "確 付 約", "確約"}}) {
        auto reading = testsupport::handReading(c.neural, 0.95);
        reading.centres = c.centres;
        reading.step = 10;
        reading.alphabet = alphabet;
        const auto taken = Forms::withScreenForms(reading, testsupport::handLine(c.other, 90), ModelFamily::ChineseTraditional);
        EXPECT_EQ(taken.text, c.expected) << c.other.toStdString();
        ASSERT_EQ(taken.centres.size(), std::size_t(taken.text.toUcs4().size()));
        EXPECT_TRUE(std::is_sorted(taken.centres.begin(), taken.centres.end())) << c.other.toStdString();
        for (std::size_t k = 1; k < taken.centres.size(); ++k)
            EXPECT_GE(taken.centres[k] - taken.centres[k - 1], 30) << c.other.toStdString() << " at " << k;
        // Without the reader's alphabet, only a gap with room takes them.
        reading.alphabet = nullptr;
        EXPECT_EQ(Forms::withScreenForms(reading, testsupport::handLine(c.other, 90), ModelFamily::ChineseTraditional).text,
                  c.neural) << c.other.toStdString();
    }
}

TEST(ScreenFormsTest, NamesLinesWorthAReadingInTheScreensLanguage) {
    struct Case {
        QString neural;
        double probability;
        ModelFamily family;
        int width;  // of a line 50 px high
        bool worth;
    };
    for (const Case& c : {Case{"帐號", 0.95, ModelFamily::ChineseTraditional, 120, true},
                          Case{"三鹰", 0.95, ModelFamily::Japanese, 120, true},
                          Case{"帳號", 0.5, ModelFamily::ChineseTraditional, 120, true},
                          Case{"帳號", 0.95, ModelFamily::ChineseTraditional, 120, false},
                          Case{"帐号", 0.5, ModelFamily::ChineseSimplified, 120, false},
                          // A kana line read as a sign fills little of its line.
                          Case{"？", 0.95, ModelFamily::Japanese, 400, true},
                          Case{"設定", 0.95, ModelFamily::Japanese, 120, false}}) {
        platform::LineJob job(QRect(0, 0, c.width, 50));
        job.neural = testsupport::handReading(c.neural, c.probability);
        EXPECT_EQ(Forms::worthReading(job, c.family), c.worth) << qPrintable(c.neural);
    }
}

// A line whose first or last character stands a character's room or more from its box's end lost
// one there, which the screen's model reads; the box's margin and half a character are no such room.
TEST(ScreenFormsTest, RoomForACharacterAtALinesEndIsWorthAReading) {
    struct Case {
        QString neural;
        std::vector<double> centres;  // 40 px apart, the line 50 px high
        int width;
        bool worth;
    };
    for (const Case& c : {Case{"查更新", {95, 135, 175}, 210, true}, Case{"為你推", {35, 75, 115}, 230, true},
                          Case{"檢查更新", {35, 75, 115, 155}, 190, false}, Case{"設定", {35, 75}, 110, false}}) {
        for (const ModelFamily family : {ModelFamily::ChineseTraditional, ModelFamily::Japanese}) {
            platform::LineJob job(QRect(300, 0, c.width, 50));
            job.neural = testsupport::handReading(c.neural, 0.95);
            job.neural->centres = c.centres;
            job.neural->step = 10;
            EXPECT_EQ(Forms::worthReading(job, family), c.worth) << qPrintable(c.neural);
        }
    }
}

TEST(ScreenFormsTest, ReadsTheDotRadicalAsTheIdeographicComma) {
    struct Case {
        QString neural, expected;
    };
    for (const Case& c : {Case{"帳號丶備份", "帳號、備份"}, Case{"設定丶", "設定、"},
                          // Alone or after Latin letters it is no comma of a CJK text.
                          Case{"丶", "丶"}, Case{"Wi丶Fi", "Wi丶Fi"}})
        EXPECT_EQ(Forms::withPunctuationResolved(testsupport::handReading(c.neural, 0.9)).text, c.expected) << qPrintable(c.neural);
}

}  // namespace
