// Japanese writing: the kana and forms its screens take from the Japanese model's reading (the
// table's test is ScreenFormsTest's), and when that model kept kana the neural reader lost.
#include "ScreenFormsCase.h"
#include "platform/recognition/JapaneseWriting.h"
#include "support/HandMadeLines.h"

#include <gtest/gtest.h>

namespace {

using platform::ModelFamily;
using screenforms::FormsCase;
using screenforms::ScreenFormsTest;
using screenforms::testName;
namespace Japanese = platform::JapaneseWriting;

INSTANTIATE_TEST_SUITE_P(
    Japanese, ScreenFormsTest,
    testing::Values(
        // Japanese: kana read surely, and the Japanese form of a simplified one.
        FormsCase{"japanese kana", ModelFamily::Japanese, "早レ", "早い", "早い"},
        FormsCase{"japanese kana read unsurely", ModelFamily::Japanese, "早レ", "早い", "早レ", 0.95, 40},
        FormsCase{"japanese form", ModelFamily::Japanese, "三鹰品川", "三鷹品川", "三鷹品川"},
        FormsCase{"japanese for chinese form", ModelFamily::Japanese, "8职", "8駅", "8駅"},
        FormsCase{"japanese doubted look-alike", ModelFamily::Japanese, "秉換", "乗換", "乗換", 0.6, 85},
        // A kana the neural reader lost pairs with nothing; the characters around it keep their partners.
        FormsCase{"japanese kana beside a lost one", ModelFamily::Japanese, "言语地域", "言語と地域", "言語地域"},
        // Signs and digits stay the neural reader's, and so does a character both write alike.
        FormsCase{"japanese sign stays", ModelFamily::Japanese, "三鹰→品川", "三鷹つ品川", "三鷹→品川"},
        FormsCase{"japanese shared character stays", ModelFamily::Japanese, "東京行", "東京待", "東京行"}),
    [](const auto& info) { return testName(info.param.name); });

TEST(JapaneseWriting, KanaTheNeuralReaderLostMakeTheJapaneseReadingTheLines) {
    // Sure kana it lost, over a sure line.
    EXPECT_TRUE(Japanese::keptKanaLost(testsupport::handLine("早い", 95), "早"));
    EXPECT_TRUE(Japanese::keptKanaLost(testsupport::handLine("ログアウト しますか", 90), "？"));
    // Kana it read too, unsure ones, a sign of the kana block, or an unsure line are no loss.
    EXPECT_FALSE(Japanese::keptKanaLost(testsupport::handLine("早い", 95), "早い"));
    EXPECT_FALSE(Japanese::keptKanaLost(testsupport::handLine("早い", 50), "早"));
    EXPECT_FALSE(Japanese::keptKanaLost(testsupport::handLine("5番線 ・ 乗換", 95), "5番線·乗換"));
    EXPECT_FALSE(Japanese::keptKanaLost(testsupport::handLine("と なき", 29), "東京"));
}

}  // namespace
