#pragma once

#include <QString>

namespace platform {

// The scripts a line can be read in: the readers and models are chosen by them.
enum class Script { None, PlainLatin, AccentedLatin, Han, Kana, Hangul, Cyrillic, Thai, Other };

// Which script a character or a text is in: the one table of Unicode ranges every stage of
// recognition asks, so the stages never disagree on what a Chinese or Korean character is.
namespace Scripts {

// Chinese characters: the unified ideographs, their extensions and the compatibility block.
bool isHan(char32_t c);
// Hiragana and katakana.
bool isKana(char32_t c);
// Hangul syllables, jamo and compatibility jamo.
bool isHangul(char32_t c);
// A whole Hangul syllable block; a lone jamo is as often a circle or a dot read as one.
bool isHangulSyllable(char32_t c);
bool isCyrillic(char32_t c);
bool isThai(char32_t c);
// A Latin letter beyond ASCII ("é", "ộ", "đ").
bool isAccentedLatin(char32_t c);
// Chinese, Japanese or Korean: Han, kana or Hangul.
bool isCjk(char32_t c);
// Written without spaces between words: Chinese and Japanese characters with their punctuation and
// full-width forms. Korean spaces its words.
bool takesNoWordSpaces(char32_t c);

// The script of a text: the letters' scripts, with Han winning over plain Latin (a Chinese line with
// a brand name is Chinese) and any kana making it Japanese.
Script scriptOf(const QString& text);
// The script of one character; digits and ASCII letters are plain Latin, signs none.
Script scriptOf(char32_t c);
// Plain or accented Latin.
bool isLatin(Script script);

// Chinese, Japanese or Korean characters in `text`.
int cjkCharacters(const QString& text);
// Letters and digits in `text`.
int lettersOrDigits(const QString& text);
// Letters in `text`.
int letters(const QString& text);
// `text` with everything but its letters and digits left out.
QString lettersAndDigitsOf(const QString& text);

}  // namespace Scripts
}  // namespace platform
