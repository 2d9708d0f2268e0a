/*
 * Sorts Unicode code points and strings into scripts and counts their letters. The code point
 * tests use Unicode block ranges. The one-character scriptOf builds on them, and the string
 * scriptOf merges the scripts of all its characters by a fixed precedence.
 */
#include "recognition/Scripts.h"

#include <QList>

#include <algorithm>

namespace platform::Scripts {

// CJK Unified Ideographs, Extension A, the supplementary ideographic planes and the compatibility
// ideographs.
bool isHan(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x2FA1F) ||
           (c >= 0xF900 && c <= 0xFAFF);
}

// Hiragana, Katakana and Katakana Phonetic Extensions; the half-width katakana of the FFxx forms
// are not counted here.
bool isKana(char32_t c) { return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF); }

// The syllable block, conjoining jamo and compatibility jamo; isHangulSyllable narrows to the
// 11172 precomposed syllables.
bool isHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

bool isHangulSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

bool isCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x052F; }

bool isThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

bool isAccentedLatin(char32_t c) {
    // Latin-1 letters from À through Latin Extended-B, minus × and ÷, plus Latin Extended
    // Additional.
    return (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) || (c >= 0x1E00 && c <= 0x1EFF);
}

bool isCjk(char32_t c) { return isHan(c) || isKana(c) || isHangul(c); }

bool takesNoWordSpaces(char32_t c) {
    // Radicals, CJK punctuation and symbols, and the full-width and half-width forms. Korean spaces
    // its words as Latin text does.
    if (isHangul(c)) return false;
    // Hangul is tested first because the compatibility jamo lie inside the 2E80–33FF span and
    // would otherwise count as unspaced.
    return isHan(c) || isKana(c) || (c >= 0x2E80 && c <= 0x33FF) || (c >= 0xFF00 && c <= 0xFFEF);
}

Script scriptOf(char32_t c) {
    // In ASCII, digits count as PlainLatin too, so "42" is PlainLatin and punctuation is None.
    if (c < 0x80) return QChar::isLetterOrNumber(c) ? Script::PlainLatin : Script::None;
    if (isHan(c)) return Script::Han;
    if (isKana(c)) return Script::Kana;
    if (isHangul(c)) return Script::Hangul;
    if (isCyrillic(c)) return Script::Cyrillic;
    if (isThai(c)) return Script::Thai;
    if (isAccentedLatin(c)) return Script::AccentedLatin;
    return QChar::isLetter(c) ? Script::Other : Script::None;
}

Script scriptOf(const QString& text) {
    // One flag per Script value, indexed by its integer value.
    bool seen[9] = {};
    for (char32_t c : text.toUcs4()) seen[int(scriptOf(c))] = true;
    // The order says which script a mixed text is in.
    for (Script s : {Script::Kana, Script::Hangul, Script::Thai, Script::Cyrillic, Script::Han, Script::Other,
                     Script::AccentedLatin, Script::PlainLatin})
        if (seen[int(s)]) return s;
    // Example: "ログイン OK" sees Kana and PlainLatin and is Kana; "Москва 24" is Cyrillic; "..." is
    // None.
    return Script::None;
}

bool isLatin(Script script) { return script == Script::PlainLatin || script == Script::AccentedLatin; }

// Counts code points, so a supplementary-plane ideograph counts once.
int cjkCharacters(const QString& text) {
    const auto chars = text.toUcs4();
    return int(std::count_if(chars.begin(), chars.end(), [](char32_t c) { return isCjk(c); }));
}

int lettersOrDigits(const QString& text) {
    // Counts UTF-16 units, unlike cjkCharacters.
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); }));
}

int letters(const QString& text) {
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }));
}

// Keeps order and drops everything else: "Log-in 2" becomes "Login2".
QString lettersAndDigitsOf(const QString& text) {
    QString part;
    for (QChar c : text)
        if (c.isLetterOrNumber()) part += c;
    return part;
}

}  // namespace platform::Scripts
