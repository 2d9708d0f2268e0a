// Choosing the readers of a line from its neural reading's script and sureness.
#include "platform/recognition/LineReaderChoice.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Each row is one neural reading of a line (its text, mean and minimum sureness, and whether it
// covers too little of the line) with the listed models, and what must be chosen: whether the
// neural reading stands, and otherwise which of the listed models read the line again.
struct ChoiceCase {
    const char* name;
    QString reading;
    double mean, min;
    QStringList models;
    bool neural;
    // Empty in every row where the neural reading stands; otherwise a subset of the listed models,
    // kept in their listed order.
    QStringList tesseract;
    bool sparse = false;  // the reading fills too little of its line
};

class ReaderChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ReaderChoice, FollowsTheScriptAndTheReadersSureness) {
    const ChoiceCase& c = GetParam();
    // Both outcome fields are checked for every row, so a row that stays neural must also hand no
    // models on.
    const auto choice = platform::LineReaderChoice::choose(c.reading, c.mean, c.min, c.models, c.sparse);
    EXPECT_EQ(choice.neural, c.neural);
    EXPECT_EQ(choice.models, c.tesseract);
}

// The usual list, mixing Latin and other scripts; the rows show only the models of the reading's
// script coming back, e.g. the six Latin ones and "vie" for unsure Latin.
const QStringList kDefault{"eng", "fra", "ita", "deu", "spa", "por", "chi_sim", "chi_tra",
                           "kor", "jpn", "rus", "ukr", "tha", "vie"};

// gtest names each instance after its name field, so each name must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderChoice,
    ::testing::Values(
        ChoiceCase{"SurePlainLatinStaysNeural", "API key sk_live_4eC3", 0.97, 0.8, kDefault, true, {}},
        ChoiceCase{"UnsurePlainLatinGoesToTheListsLatinModels", "Reglages", 0.8, 0.3, kDefault, false,
                   {"eng", "fra", "ita", "deu", "spa", "por", "vie"}},
        ChoiceCase{"ListOrderNeverDecidesTheScript", "Reglages", 0.8, 0.3, {"rus", "fra"}, false, {"fra"}},
        ChoiceCase{"SureHanStaysNeuralWithChineseListed", QString::fromUtf8("设置"), 0.95, 0.9, kDefault, true, {}},
        ChoiceCase{"SureHanLeavingMostOfItsLineUnreadGoesToTheHanModels", QString::fromUtf8("触"), 0.95, 0.95,
                   kDefault, false, {"chi_sim", "chi_tra", "jpn"}, true},
        ChoiceCase{"HanWithoutChineseListedGoesToJapanese", QString::fromUtf8("東京"), 0.95, 0.9, {"eng", "jpn"},
                   false, {"jpn"}},
        ChoiceCase{"UnsureHanGoesToTheHanModels", QString::fromUtf8("设置"), 0.6, 0.2, kDefault, false,
                   {"chi_sim", "chi_tra", "jpn"}},
        ChoiceCase{"CyrillicGoesToTesseractEvenWhenSure", QString::fromUtf8("Привет"), 0.99, 0.99, kDefault, false,
                   {"rus", "ukr"}},
        ChoiceCase{"AccentedLatinGoesToTesseract", QString::fromUtf8("Café"), 0.99, 0.99, {"eng", "fra"}, false,
                   {"eng", "fra"}},
        ChoiceCase{"SureSignsStayNeural", "--:--", 0.99, 0.99, kDefault, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
