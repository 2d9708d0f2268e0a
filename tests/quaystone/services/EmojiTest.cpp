/*
 * Exercises the emoji helpers, first on single characters and then on longer texts. Each
 * single-character case fixes the answers of the simple and the combined test, and isEmoji must
 * equal their logical or. Each text case fixes whether the text is one emoji, holds any, holds
 * only emoji, and which emoji remain once every other character is dropped.
 */
#include "services/Emoji.h"

#include <gtest/gtest.h>

namespace {

using namespace quaystone;

// Builds a QString from a null-terminated UTF-16 literal, so characters outside the basic plane
// arrive as surrogate pairs.
QString u(const char16_t* text) {
    return QString::fromUtf16(text);
}

TEST(Emoji, TestsOneCharacter) {
    struct Case {
        const char* name;
        const char16_t* character;
        bool simple, combined;
    };
    const Case cases[] = {
        {"grinning face", u"\U0001F600", true, false},
        {"digit one", u"1", false, false},
        {"keycap one", u"1\uFE0F\u20E3", false, true},
        {"trade mark", u"\u2122", false, false},
        {"watch, below the threshold", u"\u231A", false, false},
        {"alarm clock", u"\u23F0", true, false},
        {"flag of France", u"\U0001F1EB\U0001F1F7", true, true},
        {"thumbs up with skin tone", u"\U0001F44D\U0001F3FD", true, true},
        {"family joined by zero-width joiners", u"\U0001F468\u200D\U0001F469\u200D\U0001F467", true, true},
        {"letter", u"a", false, false},
        {"letter with accent", u"e\u0301", false, false},
        {"empty", u"", false, false},
    };
    // All three tests run on every case, and the case name in the failure message tells which
    // character failed.
    for (const Case& c : cases) {
        EXPECT_EQ(isSimpleEmoji(u(c.character)), c.simple) << c.name;
        EXPECT_EQ(isCombinedIntoEmoji(u(c.character)), c.combined) << c.name;
        EXPECT_EQ(isEmoji(u(c.character)), c.simple || c.combined) << c.name;
    }
}

TEST(Emoji, TestsAndExtractsFromTexts) {
    struct Case {
        const char16_t* text;
        bool single, contains, only;
        const char16_t* emojiString;
    };
    const Case cases[] = {
        {u"\U0001F600", true, true, true, u"\U0001F600"},
        {u"", false, false, false, u""},
        {u"abc 123", false, false, false, u""},
        {u"\U0001F1EB\U0001F1F7", true, true, true, u"\U0001F1EB\U0001F1F7"},
        {u"\U0001F600\U0001F600", false, true, true, u"\U0001F600\U0001F600"},
        {u"a\U0001F600b\U0001F1EB\U0001F1F7", false, true, false, u"\U0001F600\U0001F1EB\U0001F1F7"},
        {u"1\uFE0F\u20E3", true, true, true, u"1\uFE0F\u20E3"},
    };
    // The same text goes through all four helpers, so their answers can be compared with one
    // another case by case.
    for (const Case& c : cases) {
        const QString text = u(c.text);
        EXPECT_EQ(isSingleEmoji(text), c.single) << text.toStdString();
        EXPECT_EQ(containsEmoji(text), c.contains) << text.toStdString();
        EXPECT_EQ(containsOnlyEmoji(text), c.only) << text.toStdString();
        EXPECT_EQ(emojiString(text), u(c.emojiString)) << text.toStdString();
    }
    // In the mixed text the flag's two scalars stay one entry in emojis, while emojiScalars
    // flattens the emoji into three code points and drops the letters.
    const QString mixed = u(u"a\U0001F600b\U0001F1EB\U0001F1F7");
    EXPECT_EQ(emojis(mixed), (QStringList{u(u"\U0001F600"), u(u"\U0001F1EB\U0001F1F7")}));
    EXPECT_EQ(emojiScalars(mixed), (QList<char32_t>{0x1F600, 0x1F1EB, 0x1F1F7}));
}

}  // namespace
