#include "RecognitionModels.h"

#include <array>

namespace platform::RecognitionModels {
namespace {
using F = ModelFamily;
using S = Script;
// The Chinese and Japanese models hold thousands of characters and weigh about three alphabets.
constexpr std::array<RecognitionModel, 14> kModels{{
    // name      script            family                  ideo   neural accents tonal weight
    {"eng",     S::PlainLatin,    F::Latin,               false, true,  false, false, 1},
    {"fra",     S::PlainLatin,    F::Latin,               false, true,  true,  false, 1},
    {"ita",     S::PlainLatin,    F::Latin,               false, true,  true,  false, 1},
    {"deu",     S::PlainLatin,    F::Latin,               false, true,  true,  false, 1},
    {"spa",     S::PlainLatin,    F::Latin,               false, true,  true,  false, 1},
    {"por",     S::PlainLatin,    F::Latin,               false, true,  true,  false, 1},
    {"vie",     S::PlainLatin,    F::Latin,               false, true,  true,  true,  1},
    {"chi_sim", S::Han,           F::ChineseSimplified,   true,  true,  false, false, 3},
    {"chi_tra", S::Han,           F::ChineseTraditional,  true,  true,  false, false, 3},
    {"jpn",     S::Kana,          F::Japanese,            true,  false, false, false, 3},
    {"kor",     S::Hangul,        F::Korean,              true,  false, false, false, 1},
    {"rus",     S::Cyrillic,      F::Cyrillic,            false, false, false, false, 1},
    {"ukr",     S::Cyrillic,      F::Cyrillic,            false, false, false, false, 1},
    {"tha",     S::Thai,          F::Thai,                false, false, false, false, 1},
}};
}  // namespace

RecognitionModel of(const QString& model) {
    for (const RecognitionModel& row : kModels)
        if (model == QLatin1String(row.name)) return row;
    return {"", S::Other, F::Other, false, false, false, false, 1};
}

QString fallback() { return QString::fromLatin1(kModels.front().name); }

bool reads(const QString& model, Script script) {
    const Script own = of(model).script;
    if (own == S::PlainLatin) return Scripts::isLatin(script);
    if (own == S::Kana) return script == S::Kana || script == S::Han;
    return own != S::Other && own == script;
}

int ownLetters(const QString& text, const QString& model) {
    const bool korean = of(model).script == S::Hangul;
    int count = 0;
    for (char32_t c : text.toUcs4())
        if (QChar::isLetter(c) && reads(model, Scripts::scriptOf(c)) && (!korean || Scripts::isHangulSyllable(c)))
            ++count;
    return count;
}

QStringList modelsForScript(Script script, const QStringList& models) {
    QStringList out;
    for (const QString& m : models)
        if (reads(m, script)) out.append(m);
    return out;
}

QStringList familyHeads(const QStringList& models) {
    QStringList heads;
    QList<ModelFamily> seen;
    for (const QString& m : models)
        if (!seen.contains(of(m).family)) {
            seen.append(of(m).family);
            heads.append(m);
        }
    return heads;
}

QStringList familyMembers(ModelFamily family, const QStringList& models) {
    QStringList members;
    for (const QString& m : models)
        if (of(m).family == family) members.append(m);
    return members;
}

bool isAlphabet(ModelFamily family) { return family == F::Latin || family == F::Cyrillic; }

}  // namespace platform::RecognitionModels
