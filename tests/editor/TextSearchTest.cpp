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
    // A token without spaces is found whole by a part between its signs: a key's value, a host.
    {"DATABASE_URL=postgres://svc_pay:Kq8vT2mW9x@db-stg.internal:5432/pay", "Kq8vT2mW9x", DetectStrategy::perWord, true},
    {"DATABASE_URL=postgres://svc_pay:Kq8vT2mW9x@db-stg.internal:5432/pay", "db-stg.internal", DetectStrategy::perWord, true},
    {"STRIPE_KEY=sk_test_51HxQmL2vKp7RtYb3Nc", "sk_test_51HxQmL2vKp7RtYb3Nc", DetectStrategy::perWord, true},
    {"STRIPE_KEY=sk_test_51HxQmL2vKp7RtYb3Nc", "test", DetectStrategy::perWord, false},  // "_" joins a name
    {"STRIPE_KEY=sk_test_51HxQmL2vKp7RtYb3Nc", "Kp7Rt", DetectStrategy::perWord, false},  // no part of it
    {"svc_pay:Kq8vT2mW9x@db", "Kq8vT2mW9", DetectStrategy::perWord, false},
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
