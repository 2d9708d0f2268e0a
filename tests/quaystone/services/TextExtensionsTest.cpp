/*
 * Checks quaystone's text helpers with tables of input and expected output, streaming the input on
 * failure so the failing row can be found. TextCount runs each row through both count and
 * quickCount, which must agree. The localization test installs a one-entry translator for its own
 * duration.
 */
#include "services/TextExtensions.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using namespace quaystone;

// Reads a null-terminated UTF-16 literal, so characters beyond the BMP arrive as surrogate pairs.
QString u(const char16_t* text) {
    return QString::fromUtf16(text);
}

TEST(TextCount, CountsEachUnit) {
    struct Case {
        const char16_t* text;
        TextUnit unit;
        qsizetype expected;
    };
    // A trailing terminator opens no new line ("one\n" is 1), CRLF is one break, and U+2028,
    // U+2029 and U+0085 break lines too. U+2028 doesn't end a paragraph while U+2029 does, and
    // "p1\n\np2" has three, the empty one counted. The composed row counts e plus accent, t, é,
    // the space and the two-indicator flag: 5.
    const Case cases[] = {
        {u"", TextUnit::lines, 0},
        {u"one", TextUnit::lines, 1},
        {u"one\n", TextUnit::lines, 1},
        {u"\n", TextUnit::lines, 1},
        {u"a\nb\r\nc\rd", TextUnit::lines, 4},
        {u"a\n\nb", TextUnit::lines, 3},
        {u"a\u2028b\u2029c\u0085d", TextUnit::lines, 4},
        {u"a very long line that would wrap in many places but has no terminator", TextUnit::lines, 1},
        {u"a\u2028b\u2029c", TextUnit::paragraphs, 2},
        {u"p1\n\np2", TextUnit::paragraphs, 3},
        {u"", TextUnit::words, 0},
        {u"Hello, world! It's 42.", TextUnit::words, 4},
        {u"  ... !!! ", TextUnit::words, 0},
        {u"e\u0301t\u00e9 \U0001F1EB\U0001F1F7", TextUnit::composedCharacterSequences, 5},
        {u"One. Two? Three!", TextUnit::sentences, 3},
        {u"", TextUnit::sentences, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(count(u(c.text), c.unit), c.expected) << u(c.text).toStdString();
        EXPECT_EQ(quickCount(u(c.text), c.unit), c.expected) << u(c.text).toStdString();
    }
}

TEST(TextFirstLetter, ChangesOnlyTheFirstCharacter) {
    struct Case {
        QString (*operation)(const QString&);
        const char16_t* text;
        const char16_t* expected;
    };
    // Capitalizing uses title case, so U+01C6 becomes U+01C5 rather than upper-case U+01C4, and ß
    // expands to "Ss", making the text longer. The first character alone changes: a leading digit
    // stays, the rest keeps its case, and a combining mark stays after the changed letter.
    const Case cases[] = {
        {capitalizingFirstLetter, u"hello world", u"Hello world"},
        {capitalizingFirstLetter, u"hELLO", u"HELLO"},
        {capitalizingFirstLetter, u"", u""},
        {capitalizingFirstLetter, u"\u01C6x", u"\u01C5x"},
        {capitalizingFirstLetter, u"\u00DFa", u"Ssa"},
        {capitalizingFirstLetter, u"e\u0301cole", u"E\u0301cole"},
        {capitalizingFirstLetter, u"1abc", u"1abc"},
        {lowercasingFirstLetter, u"Hello World", u"hello World"},
        {lowercasingFirstLetter, u"", u""},
        {lowercasingFirstLetter, u"\u00C9COLE", u"\u00E9COLE"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.operation(u(c.text)), u(c.expected)) << u(c.text).toStdString();
}

// Answers the key "greeting" in context "Localizable"; every other lookup returns an empty string,
// which the code under test must treat as a miss.
class OneEntryTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (QByteArray(context) == "Localizable" && QByteArray(sourceText) == "greeting") return "Hallo";
        return {};
    }
    // Reports itself non-empty, as no translation file is loaded into it.
    bool isEmpty() const override { return false; }
};

TEST(TextLocalization, LooksUpTheKeyAndFallsBack) {
    OneEntryTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // A found key wins over the fallback; a missing key returns the fallback if given, and the key
    // itself otherwise.
    EXPECT_EQ(localized(QStringLiteral("greeting")), QStringLiteral("Hallo"));
    EXPECT_EQ(localizedText(QStringLiteral("greeting")), QStringLiteral("Hallo"));
    EXPECT_EQ(localized(QStringLiteral("greeting"), QStringLiteral("fb")), QStringLiteral("Hallo"));
    EXPECT_EQ(localized(QStringLiteral("missing")), QStringLiteral("missing"));
    EXPECT_EQ(localized(QStringLiteral("missing"), QStringLiteral("fb")), QStringLiteral("fb"));
    // Removed again so later tests see no translation.
    QCoreApplication::removeTranslator(&translator);
}

TEST(TextBase64, IsStrictBothWays) {
    struct Case {
        const char16_t* text;
        const char16_t* decoded;  // what base64Decoded gives
    };
    // Decoding returns the input unchanged on any fault: missing padding, a space, padding before
    // the end, characters outside the standard alphabet, or decoded bytes that aren't valid UTF-8.
    const Case cases[] = {
        {u"YWI=", u"ab"},           {u"w6k=", u"\u00e9"}, {u"", u""}, {u"YWI", u"YWI"},  // missing padding
        {u"YW I=", u"YW I="},                                                            // a space
        {u"YWI=YWI=", u"YWI=YWI="},  // padding in the middle
        {u"YW*=", u"YW*="},          // outside the alphabet
        {u"YW-_", u"YW-_"},          // the URL alphabet is not the standard one
        {u"/w==", u"/w=="},          // 0xFF is no UTF-8
        {u"wMA=", u"wMA="},          // an overlong encoding
        {u"7aCA", u"7aCA"},          // an encoded surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(base64Decoded(u(c.text)), u(c.decoded)) << u(c.text).toStdString();

    // Round trips cover text beyond the BMP and a newline, and the encoded form never wraps.
    for (const char16_t* text : {u"", u"a", u"h\u00e9llo \U0001F600", u"line\nbreak"}) {
        EXPECT_EQ(base64Decoded(base64Encoded(u(text))), u(text));
        EXPECT_FALSE(base64Encoded(u(text)).contains(u'\n'));
    }
    EXPECT_EQ(base64Encoded(QStringLiteral("ab")), QStringLiteral("YWI="));
    // A lone surrogate has no strict UTF-8 form, so encoding hands the text back unchanged and
    // strictUtf8Data gives nothing.
    const QString loneSurrogate(QChar(0xD800));
    EXPECT_EQ(base64Encoded(loneSurrogate), loneSurrogate);
    EXPECT_EQ(strictUtf8Data(loneSurrogate), std::nullopt);
    EXPECT_EQ(utf8Data(QStringLiteral("\u00e9")), QByteArray("\xc3\xa9"));
}

TEST(TextSha256Hex, IsLowerCaseHexOfTheUtf8Bytes) {
    // Fixed digests of the empty string and "abc"; the last check shows the digest follows the
    // text, whether built from UTF-16 or from UTF-8 bytes.
    EXPECT_EQ(sha256Hex(QString()),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(sha256Hex(QStringLiteral("abc")),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(sha256Hex(QStringLiteral("\u00e9")), sha256Hex(QString::fromUtf8("\xc3\xa9")));
}

TEST(TextUrl, MakesAnAddressFromTheTextAsItStands) {
    EXPECT_EQ(url(QStringLiteral("https://example.com/a?b=1")),
              QUrl(QStringLiteral("https://example.com/a?b=1")));
    // An empty text and a host with a space give no URL at all.
    EXPECT_EQ(url(QString()), std::nullopt);
    EXPECT_EQ(url(QStringLiteral("http://exa mple.com")), std::nullopt);
}

TEST(TextCleaning, TrimsQuotesAndFiltersScalars) {
    struct Case {
        QString actual;
        const char16_t* expected;
    };
    const Case cases[] = {
        {trimmed(u(u" \t\n a b \u00a0\r\n")), u"a b"},
        {trimmed(u(u"\u3000x\u2029")), u"x"},
        {straightQuotes(u(u"\u2018it\u2019s\u2019 \u201cq\u201d")), u"'it's' \u201cq\u201d"},
        {removingCharacters(u(u"a-b_c-\U0001F600d"), u(u"-_\U0001F600")), u"abcd"},
        {removingCharacters(u(u"abc"), QString()), u"abc"},
        {keepingCharacters(u(u"a1 b\u00e9,\u0661!"), CharacterSet::alphanumerics()), u"a1b\u00e9\u0661"},
        {keepingCharacters(u(u"e\u0301"), CharacterSet::alphanumerics()), u"e\u0301"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, u(c.expected));
}

TEST(TextSearching, MatchesAndContains) {
    EXPECT_TRUE(matches(QStringLiteral("order 1234 shipped"), QStringLiteral("\\d{4}")));
    EXPECT_FALSE(matches(QStringLiteral("order shipped"), QStringLiteral("\\d{4}")));
    // A pattern that doesn't compile yields false.
    EXPECT_FALSE(matches(QStringLiteral("abc"), QStringLiteral("(")));
    EXPECT_TRUE(containsIgnoringCase(QStringLiteral("Hello World"), QStringLiteral("WORLD")));
    // An empty needle is not contained even in an empty text; containsAny is case-sensitive and
    // false for an empty list.
    EXPECT_FALSE(containsIgnoringCase(QStringLiteral("Hello"), QString()));
    EXPECT_FALSE(containsIgnoringCase(QString(), QString()));
    EXPECT_TRUE(containsAny(QStringLiteral("red fox"), {QStringLiteral("dog"), QStringLiteral("fox")}));
    EXPECT_FALSE(containsAny(QStringLiteral("red fox"), {QStringLiteral("Fox")}));
    EXPECT_FALSE(containsAny(QStringLiteral("red fox"), {}));
    // True for an empty text; the underscore is not alphanumeric.
    EXPECT_TRUE(isAlphanumeric(QString()));
    EXPECT_TRUE(isAlphanumeric(u(u"abc123\u00e9\u0661")));
    EXPECT_FALSE(isAlphanumeric(QStringLiteral("a b")));
    EXPECT_FALSE(isAlphanumeric(QStringLiteral("a_b")));
}

TEST(TextBoolValue, AcceptsOneYesAndTrueOnly) {
    struct Case {
        const char* text;
        bool expected;
    };
    // Case is ignored but surrounding spaces are not, and the whole text must be "1", "yes" or
    // "true".
    const Case cases[] = {{"1", true},    {"YES", true},   {"yes", true},    {"True", true},
                          {"tRuE", true}, {"0", false},    {"y", false},     {"on", false},
                          {"", false},    {" yes", false}, {"true ", false}, {"11", false}};
    for (const Case& c : cases) EXPECT_EQ(boolValue(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(TextLinkUrl, TakesOnlyATextThatIsOneLink) {
    struct Case {
        const char* text;
        bool isLink;
    };
    const Case cases[] = {
        {"https://example.com/path?q=1", true},
        {"ftp://files.example.org", true},
        {"www.example.com", true},
        {"someone@example.com", true},
        {"see https://example.com", false},
        {"https://example.com and more", false},
        {"https://", false},
        {"example", false},
        {"www.example", false},
        {"", false},
        {" https://example.com", false},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> link = linkURL(QString::fromUtf8(c.text));
        EXPECT_EQ(link.has_value(), c.isLink) << c.text;
        if (link) {
            EXPECT_EQ(link->toString(), QString::fromUtf8(c.text));
        }
    }
}

TEST(TextFlagEmoji, ShiftsUpperCasedLettersToRegionalIndicators) {
    // Each scalar is uppercased, then shifted by the offset taking 'A' (0x41) to U+1F1E6, 0x1F1A5;
    // any scalar shifts, so '1' (0x31) lands on U+1F1D6.
    EXPECT_EQ(flagEmoji(QStringLiteral("de")), u(u"\U0001F1E9\U0001F1EA"));
    EXPECT_EQ(flagEmoji(QStringLiteral("US")), flagEmoji(QStringLiteral("us")));
    EXPECT_EQ(flagEmoji(QString()), QString());
    EXPECT_EQ(flagEmoji(QStringLiteral("1")), u(u"\U0001F1D6"));
    // U+F0E5A is the last scalar that still fits; the next ones stay as they are.
    EXPECT_EQ(flagEmoji(u(u"\U000F0E5A")), u(u"\U0010FFFF"));
    // Shifting U+F0E5B or U+10FFFF would pass U+10FFFF, so they stay; the 'a' after them is
    // uppercased and shifted.
    EXPECT_EQ(flagEmoji(u(u"\U000F0E5B\U0010FFFFa")), u(u"\U000F0E5B\U0010FFFF\U0001F1E6"));
}

TEST(TextInserting, PutsTheSeparatorBeforeEveryNthCharacter) {
    struct Case {
        const char16_t* text;
        qint64 every;
        const char16_t* expected;
    };
    // Groups are grapheme clusters counted from the start, so the flag and e plus accent count one
    // each, and a final short group gets no separator after it. A negative step uses its
    // magnitude; zero and the minimum qint64 leave the text unchanged.
    const Case cases[] = {
        {u"abcdef", 2, u"ab-cd-ef"},
        {u"abcdefg", 3, u"abc-def-g"},
        {u"abc", 5, u"abc"},
        {u"abc", 0, u"abc"},
        {u"abc", -1, u"a-b-c"},
        {u"abcdef", -2, u"ab-cd-ef"},
        {u"abc", std::numeric_limits<qint64>::min(), u"abc"},
        {u"", 1, u""},
        {u"\U0001F1E9\U0001F1EAe\u0301x", 1, u"\U0001F1E9\U0001F1EA-e\u0301-x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inserting(u(c.text), QStringLiteral("-"), c.every), u(c.expected)) << c.every;
}

}  // namespace
