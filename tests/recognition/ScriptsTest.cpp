// Telling a text's script by its own characters.
#include "recognition/Scripts.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::Script;

struct ScriptCase {
    const char* name;
    QString text;
    Script script;
};

class ScriptOfText : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptOfText, IsToldByTheLinesOwnCharacters) {
    EXPECT_EQ(platform::Scripts::scriptOf(GetParam().text), GetParam().script);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptOfText,
    ::testing::Values(ScriptCase{"Plain", "Inbox 12:45", Script::PlainLatin},
                      ScriptCase{"Accented", QString::fromUtf8("Réglages"), Script::AccentedLatin},
                      ScriptCase{"Vietnamese", QString::fromUtf8("Hộp thư đến"), Script::AccentedLatin},
                      ScriptCase{"Han", QString::fromUtf8("设置 Wi-Fi"), Script::Han},
                      ScriptCase{"KanaBeatsHan", QString::fromUtf8("東京駅から"), Script::Kana},
                      ScriptCase{"Hangul", QString::fromUtf8("배송 조회"), Script::Hangul},
                      ScriptCase{"Cyrillic", QString::fromUtf8("Привіт, як справи?"), Script::Cyrillic},
                      ScriptCase{"Thai", QString::fromUtf8("สวัสดี"), Script::Thai},
                      ScriptCase{"Greek", QString::fromUtf8("αβγ"), Script::Other},
                      ScriptCase{"SignsOnly", "-- : --", Script::None}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
