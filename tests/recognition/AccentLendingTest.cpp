// Accents lent across a screen, word by word or phrase by phrase.
#include "platform/recognition/AccentLending.h"

#include <gtest/gtest.h>

namespace {

// A line of `words`, each with a symbol per character (boxes don't matter here).
platform::RecognizedLine lineOf(const QStringList& words) {
    platform::RecognizedLine line;
    for (const QString& w : words) {
        platform::RecognizedWord word{w, QRect(0, 0, 10, 10), 90, {}};
        for (const QChar c : w) word.symbols.push_back({QString(c), QRect(0, 0, 1, 10)});
        line.words.push_back(word);
    }
    return line;
}

// Accents spelled once on a screen reach the same word read plain elsewhere; letters spelled two
// ways, and short words, stay as read.
TEST(ScreenAccents, AWordSpelledWithAccentsLendsThemToItsPlainReadings) {
    auto title = lineOf({"ELODIE", "Elodie", "!"});
    auto named = lineOf({QStringLiteral("Élodie"), "Marchand"});
    auto twice = lineOf({QStringLiteral("côte"), QStringLiteral("coté"), "cote"});
    auto shortWords = lineOf({QStringLiteral("là"), "la"});
    platform::AccentLending::lendAccentsAcrossScreen({&title, &named, &twice, &shortWords}, 3);
    EXPECT_EQ(title.words[0].text, QStringLiteral("ÉLODIE"));
    EXPECT_EQ(title.words[1].text, QStringLiteral("Élodie"));
    EXPECT_EQ(title.words[1].symbols[0].text, QStringLiteral("É"));
    EXPECT_EQ(named.words[1].text, QStringLiteral("Marchand"));
    EXPECT_EQ(twice.words[2].text, QStringLiteral("cote"));
    EXPECT_EQ(shortWords.words[1].text, QStringLiteral("la"));
}

// In Vietnamese a plain syllable is several words; the word beside it tells which. Two words spelled
// with accents in one way lend them to the same two read plain (or half plain); a syllable beside
// another word, or a pair spelled two ways, stays as read.
TEST(ScreenAccents, TwoWordsSideBySideLendTheirAccentsToTheSameTwoReadPlain) {
    auto back = lineOf({"<", QStringLiteral("Hộp"), QStringLiteral("thư")});
    auto title = lineOf({"Hop", QStringLiteral("thư"), QStringLiteral("đến")});
    auto plain = lineOf({"HOP", "THU"});
    auto contract = lineOf({QStringLiteral("Hợp"), QStringLiteral("đồng")});
    auto alone = lineOf({"hop", "mau"});
    auto twice = lineOf({QStringLiteral("họp"), "lop"});
    auto twiceOther = lineOf({QStringLiteral("hợp"), QStringLiteral("lớp")});
    auto twicePlain = lineOf({"hop", "lop"});
    auto twiceOne = lineOf({QStringLiteral("họp"), QStringLiteral("lớp")});
    platform::AccentLending::lendAccentsByPhrase({&back, &title, &plain, &contract, &alone, &twice, &twiceOther, &twicePlain, &twiceOne});
    EXPECT_EQ(title.words[0].text, QStringLiteral("Hộp"));
    EXPECT_EQ(title.words[0].symbols[1].text, QStringLiteral("ộ"));
    EXPECT_EQ(plain.words[0].text, QStringLiteral("HỘP"));
    EXPECT_EQ(plain.words[1].text, QStringLiteral("THƯ"));
    EXPECT_EQ(alone.words[0].text, QStringLiteral("hop"));
    EXPECT_EQ(twicePlain.words[0].text, QStringLiteral("hop"));
}

}  // namespace
