#include "editor/TextSearch.h"

#include <gtest/gtest.h>

namespace {

using lumaveil::DetectStrategy;
using lumaveil::TextSearch;

struct SearchCase {
    const char* box;
    const char* search;
    DetectStrategy strategy;
    bool matches;
};

const SearchCase searchCases[] = {
    {"tomatoes;", "tomatoes", DetectStrategy::perWord, true},
    {"tomatoes", "Tomatoes;", DetectStrategy::perWord, true},
    {"(Secret),", "SECRET", DetectStrategy::perWord, true},
    {"\"quoted\"", "quoted", DetectStrategy::perWord, true},
    {"secrets", "secret", DetectStrategy::perWord, false},
    {"top-secret", "secret", DetectStrategy::perWord, false},  // punctuation inside a word counts
    {"ÉTÉ", "été", DetectStrategy::perWord, true},
    {"word", "", DetectStrategy::perWord, false},
    {"...", "!?", DetectStrategy::perWord, false},
    {"Buy tomatoes; and milk", "TOMATOES", DetectStrategy::perLine, true},
    {"Buy tomatoes; and milk", "tomatoes; and", DetectStrategy::perLine, true},
    {"Buy tomatoes; and milk", "bread", DetectStrategy::perLine, false},
    {"Buy tomatoes", "  ", DetectStrategy::perLine, false},
};

class TextSearchTable : public ::testing::TestWithParam<SearchCase> {};

TEST_P(TextSearchTable, MatchesIgnoringCaseAndPunctuationAround) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(TextSearch::matches(QString::fromUtf8(c.box), QString::fromUtf8(c.search), c.strategy),
              c.matches)
        << c.box << " / " << c.search;
}

INSTANTIATE_TEST_SUITE_P(Cases, TextSearchTable, ::testing::ValuesIn(searchCases));

}  // namespace
