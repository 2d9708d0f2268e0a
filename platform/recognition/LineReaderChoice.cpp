#include "LineReaderChoice.h"

namespace platform::LineReaderChoice {
namespace {
// A plain-Latin or Chinese reading is kept when the reader is this sure of it: below, the line may
// hold letters it has no class for (accents, another alphabet) that it read as look-alikes.
constexpr double kKeepMean = 0.90;
constexpr double kKeepMin = 0.55;

bool isHan(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x2FA1F) ||
           (c >= 0xF900 && c <= 0xFAFF);
}
bool isKana(char32_t c) { return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF); }
bool isHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}
bool isCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x052F; }
bool isThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }
bool isLatinLetter(char32_t c) {
    return (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) || (c >= 0x1E00 && c <= 0x1EFF);
}

bool modelIsLatin(const QString& model) {
    static const QStringList latin{"eng", "fra", "ita", "deu", "spa", "por", "vie"};
    return latin.contains(model);
}
}  // namespace

Script scriptOf(const QString& text) {
    bool han = false, kana = false, hangul = false, cyrillic = false, thai = false, accented = false, plain = false,
         other = false;
    for (char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            plain = plain || QChar::isLetterOrNumber(c);
        } else if (isHan(c)) {
            han = true;
        } else if (isKana(c)) {
            kana = true;
        } else if (isHangul(c)) {
            hangul = true;
        } else if (isCyrillic(c)) {
            cyrillic = true;
        } else if (isThai(c)) {
            thai = true;
        } else if (isLatinLetter(c)) {
            accented = true;
        } else if (QChar::isLetter(c)) {
            other = true;
        }
    }
    if (kana) return Script::Kana;
    if (hangul) return Script::Hangul;
    if (thai) return Script::Thai;
    if (cyrillic) return Script::Cyrillic;
    if (han) return Script::Han;
    if (other) return Script::Other;
    if (accented) return Script::AccentedLatin;
    if (plain) return Script::PlainLatin;
    return Script::None;
}

QStringList modelsForScript(Script script, const QStringList& models) {
    QStringList out;
    for (const QString& m : models) {
        bool fits = false;
        switch (script) {
            case Script::PlainLatin:
            case Script::AccentedLatin: fits = modelIsLatin(m); break;
            case Script::Han: fits = m.startsWith(QLatin1String("chi_")) || m == QLatin1String("jpn"); break;
            case Script::Kana: fits = m == QLatin1String("jpn"); break;
            case Script::Hangul: fits = m == QLatin1String("kor"); break;
            case Script::Cyrillic: fits = m == QLatin1String("rus") || m == QLatin1String("ukr"); break;
            case Script::Thai: fits = m == QLatin1String("tha"); break;
            case Script::None:
            case Script::Other: fits = false; break;
        }
        if (fits) out.append(m);
    }
    return out;
}

Choice choose(const QString& reading, double meanProbability, double minProbability, const QStringList& models) {
    const Script script = scriptOf(reading);
    const bool sure = meanProbability >= kKeepMean && minProbability >= kKeepMin;
    const bool chinese = std::any_of(models.begin(), models.end(),
                                     [](const QString& m) { return m.startsWith(QLatin1String("chi_")); });
    switch (script) {
        case Script::PlainLatin:
            // Plain letters read surely are what they look like; with an accented language in the list
            // an accent the reader has no class for costs it its sureness, and Tesseract reads it.
            if (sure) return {true, {}};
            return {false, modelsForScript(script, models)};
        case Script::Han:
            if (sure && chinese) return {true, {}};
            // Japanese shares the characters; an unsure Chinese reading may be Japanese or kana.
            return {false, modelsForScript(script, models)};
        case Script::None:
            return {sure, {}};
        default:
            // A script the reader has no classes for never reads surely; the reading only hints.
            return {false, modelsForScript(script, models)};
    }
}

}  // namespace platform::LineReaderChoice
