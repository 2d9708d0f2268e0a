#include "platform/recognition/JapaneseWriting.h"
#include "platform/recognition/TraditionalChineseWriting.h"
#include "platform/recognition/WritingRules.h"

#include <gtest/gtest.h>

namespace {

using platform::ModelFamily;
using platform::WritingRules;

// The family table's writing column picks the rules: Japanese and Traditional Chinese screens take
// their writing's own, every other family the plain ones.
TEST(WritingRules, EachFamilyGetsItsWritingsRules) {
    const WritingRules& japanese = WritingRules::of(ModelFamily::Japanese);
    EXPECT_EQ(japanese.prefersOther, &platform::JapaneseWriting::prefersOther);
    EXPECT_EQ(japanese.keptLettersLost, &platform::JapaneseWriting::keptKanaLost);
    EXPECT_EQ(japanese.lendNeuralReading, &platform::JapaneseWriting::lendNeuralReading);
    const WritingRules& traditional = WritingRules::of(ModelFamily::ChineseTraditional);
    EXPECT_EQ(traditional.prefersOther, &platform::TraditionalChineseWriting::prefersOther);
    EXPECT_EQ(traditional.ownForm, &platform::TraditionalChineseWriting::ownForm);
    for (ModelFamily plain : {ModelFamily::Latin, ModelFamily::Cyrillic, ModelFamily::ChineseSimplified,
                              ModelFamily::Korean, ModelFamily::Thai, ModelFamily::Other})
        EXPECT_EQ(&WritingRules::of(plain), &WritingRules::of(ModelFamily::Other)) << int(plain);
}

// The plain rules change nothing: no character of another reading is taken, every form is the
// screen's own, no reading kept letters the neural reader lost.
TEST(WritingRules, ThePlainRulesChangeNothing) {
    const WritingRules& plain = WritingRules::of(ModelFamily::Latin);
    EXPECT_FALSE(plain.prefersOther({U'帐', 0.4}, {U'帳', 95}, nullptr));
    EXPECT_EQ(plain.ownForm(U'帐', nullptr), U'帐');
    platform::RecognizedLine model;
    model.words.push_back(platform::RecognizedWord{});
    model.words.back().text = QString::fromUtf8("早い");
    model.words.back().confidence = 95;
    EXPECT_FALSE(plain.keptLettersLost(model, QString::fromUtf8("早")));
}

}  // namespace
