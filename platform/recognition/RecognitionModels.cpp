/*
 * Holds fixed tables of the Tesseract models the program knows: each model's script, family, flags
 * and measured cost, plus per-family profiles and common-word lists for Latin models. Lookups by
 * model name, by the editor's language codes or by a BCP 47 tag all go through the model table. A
 * name missing from the table gets a default row with Other script and family, so helpers built on
 * of() accept any name without failing. Model lists passed in keep their order in every result,
 * which is what makes familyHeads and homeWorker deterministic.
 */
#include "recognition/RecognitionModels.h"

#include <QLocale>

#include <array>
#include <map>

namespace platform::RecognitionModels {
namespace {
using F = ModelFamily;
using S = Script;
using W = Writing;
// Tesseract's model of page orientation and script, installed beside the languages; it reads no text.
constexpr const char* kOrientation = "osd";
// Engines' memory (MB) and start (ms) as measured: the Chinese and Japanese models hold thousands
// of characters and weigh about four Latin ones; a Latin model's engine is slow to start for the
// table of look-alike letters it builds, which a Cyrillic, Thai or Korean one barely has.
constexpr std::array<RecognitionModel, 14> kModels{{
    // name     the editor's codes  script            family                  ideo   neural accents tonal  MB start
    {"eng",     "en-US",            S::PlainLatin,    F::Latin,               false, true,  false, false,  11, 130},
    {"fra",     "fr-FR",            S::PlainLatin,    F::Latin,               false, true,  true,  false,  11, 130},
    {"ita",     "it-IT",            S::PlainLatin,    F::Latin,               false, true,  true,  false,  11, 130},
    {"deu",     "de-DE",            S::PlainLatin,    F::Latin,               false, true,  true,  false,  11, 130},
    {"spa",     "es-ES",            S::PlainLatin,    F::Latin,               false, true,  true,  false,  11, 130},
    {"por",     "pt-BR",            S::PlainLatin,    F::Latin,               false, true,  true,  false,  11, 130},
    {"vie",     "vi-VT",            S::PlainLatin,    F::Latin,               false, true,  true,  true,   11, 130},
    {"chi_sim", "zh-Hans yue-Hans", S::Han,           F::ChineseSimplified,   true,  true,  false, false,  43, 300},
    {"chi_tra", "zh-Hant yue-Hant", S::Han,           F::ChineseTraditional,  true,  true,  false, false,  47, 300},
    {"jpn",     "ja-JP",            S::Kana,          F::Japanese,            true,  false, false, false,  34, 300},
    {"kor",     "ko-KR",            S::Hangul,        F::Korean,              true,  false, false, false,  13,  40},
    {"rus",     "ru-RU",            S::Cyrillic,      F::Cyrillic,            false, false, false, false,   6,  25},
    {"ukr",     "uk-UA",            S::Cyrillic,      F::Cyrillic,            false, false, false, false,   6,  25},
    {"tha",     "th-TH",            S::Thai,          F::Thai,                false, false, false, false,   3,  10},
}};

// One row per family, in the order of ModelFamily.
constexpr std::array<FamilyProfile, 8> kFamilies{{
    // family                alphabet plain  numbers words  kana   forms  writing
    {F::Latin,               true,    true,  true,   true,  false, false, W::Plain},
    {F::Cyrillic,            true,    false, false,  false, false, false, W::Plain},
    {F::ChineseSimplified,   false,   false, false,  false, false, false, W::Plain},
    {F::ChineseTraditional,  false,   false, false,  false, false, true,  W::TraditionalChinese},
    {F::Japanese,            false,   false, false,  false, true,  true,  W::Japanese},
    {F::Korean,              false,   false, false,  false, false, false, W::Plain},
    {F::Thai,                false,   false, false,  false, false, false, W::Plain},
    {F::Other,               false,   false, false,  false, false, false, W::Plain},
}};

// Common words by Latin model, to tell a screen's language from the neural reader's plain letters.
struct CommonWords {
    // The Tesseract model name, matching a name in kModels.
    const char* model;
    // Space-separated and unaccented; commonWords splits it into a list on first use.
    const char* words;
};
constexpr std::array<CommonWords, 7> kCommonWords{{
    {"eng", "the and you your for with from this that are was will have has not all our more about what when can "
            "of to is it on be at by or if we my they them their there here new now one out just how which who been "
            "would could should than then only also into over some any its"},
    {"fra", "le la les de des du et est une pour avec vous votre vos sur dans pas qui que au aux ou mon mes ce cette "
            "nous sont plus par en entre je tu il elle on ils un ne se sa son ses ma ta ton leur leurs mais comme tout "
            "tous toute bien tres aussi etre fait faire peut ont avez sans sous chez apres avant hier demain merci oui "
            "non rien encore deja"},
    {"ita", "il la le un di della delle dei degli del che per con non sono gli alla alle al una uno questo anche come oggi qui "
            "nel nella io tu lui lei noi voi loro mi ti si ci vi ma se ha ho hai abbiamo essere fare questa questi "
            "quello quella tutto tutti molto piu gia ancora dove quando cosa grazie domani ieri sempre solo dopo prima"},
    {"deu", "der die das und ist nicht mit von zu zur zum den dem des ein eine einen sie ich auf fur bitte oder noch "
            "auch heute sich wir bei nach aus du er es ihr ihre ihren mein meine dein deine sind bin bist hat habe "
            "haben war wird werden kann ja nein wie was wer wo wenn dann aber schon nur mehr sehr hier jetzt morgen "
            "gestern danke uber unter im am um an"},
    {"spa", "el la un los las del que por para con una es su sus mas al lo como hoy tu este esta pero muy de en yo te "
            "se me mi nos le les ya si no hay ha he son estoy esto eso esa ese todo todos bien gracias manana ayer "
            "aqui donde cuando tambien sin sobre hasta desde hola"},
    {"por", "os as do da dos das em para com um uma nao seu sua na voce mais como sem ao pelo pela esta hoje de eu "
            "ele ela nos voces se me te que no ja sim foi ser ter tem tenho estou muito bem obrigado obrigada amanha "
            "ontem aqui onde quando tambem ate depois antes isso isto esse essa todo todos"},
    {"vie", "cua va cho khong duoc nguoi mot nhung nhat thu tai anh em chi ngay thang tien cac nay den trong voi minh "
            "ban da nhe la co toi roi se dang thi ma nao gi di ve ra vao len xem nhu cung rat lam biet muon can phai "
            "hom mai qua"},
}};
}  // namespace

// Linear search over fourteen rows. An unknown name gets an empty name, no flags and the same 11
// MB and 130 ms as a Latin row, so engineMb and start estimates still count it.
RecognitionModel of(const QString& model) {
    for (const RecognitionModel& row : kModels)
        if (model == QLatin1String(row.name)) return row;
    return {"", "", S::Other, F::Other, false, false, false, false, 11, 130};
}

// The first row of the table, "eng".
QString fallback() { return QString::fromLatin1(kModels.front().name); }

// A code must equal one of a row's space-separated codes exactly, so "yue-Hant" gives "chi_tra",
// while "zh" or "en" give nullopt.
std::optional<QString> forCode(const QString& code) {
    for (const RecognitionModel& row : kModels)
        if (QString::fromLatin1(row.codes).split(QLatin1Char(' ')).contains(code)) return QString::fromLatin1(row.name);
    return std::nullopt;
}

// Unknown codes are dropped, and each model appears once at the place of its first code:
// {"zh-Hans", "yue-Hans", "en-US"} gives {"chi_sim", "eng"}.
QStringList forCodes(const QStringList& codes) {
    QStringList models;
    for (const QString& code : codes) {
        const auto model = forCode(code);
        if (model && !models.contains(*model)) models.append(*model);
    }
    return models;
}

// Tags QLocale can't parse become AnyLanguage or C and are rejected. Matching uses language and
// script but not country, so "de-AT" finds "deu". Because QLocale fills in the likely script,
// "zh-TW" and "zh-Hant" both find "chi_tra".
std::optional<QString> forLanguageTag(const QString& tag) {
    const QLocale wanted(tag);
    if (wanted.language() == QLocale::AnyLanguage || wanted.language() == QLocale::C) return std::nullopt;
    for (const RecognitionModel& row : kModels)
        for (const QString& code : QString::fromLatin1(row.codes).split(QLatin1Char(' '))) {
            const QLocale own(code);
            if (own.language() == wanted.language() && own.script() == wanted.script())
                return QString::fromLatin1(row.name);
        }
    return std::nullopt;
}

// Every name but the orientation model counts as reading text, unknown names included.
bool readsText(const QString& model) { return model != QLatin1String(kOrientation); }

// A plain-Latin model accepts any script Scripts::isLatin takes, and the Japanese model also reads
// Han. Any other model reads only its own script, and a model of Other script, such as an unknown
// name, reads nothing.
bool reads(const QString& model, Script script) {
    const Script own = of(model).script;
    if (own == S::PlainLatin) return Scripts::isLatin(script);
    if (own == S::Kana) return script == S::Kana || script == S::Han;
    return own != S::Other && own == script;
}

// Counts code points, not UTF-16 units, so a character outside the BMP counts once. For a Korean
// model only Hangul syllables count, so loose jamo are left out.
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

// Keeps the first model of each family in input order: {"fra", "eng", "rus"} gives {"fra", "rus"}.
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

// Family heads come first, then the rest, and the index is taken modulo the worker count so that
// different families land on different workers. With {"eng", "fra", "rus"} and two workers the
// order is eng, rus, fra, giving 0, 1, 0. An unlisted model, or zero workers, gets worker 0.
int homeWorker(const QString& model, const QStringList& models, int workers) {
    QStringList order = familyHeads(models);
    for (const QString& m : models)
        if (!order.contains(m)) order.append(m);
    const auto index = order.indexOf(model);
    return index < 0 || workers <= 0 ? 0 : int(index % workers);
}

// Sums the rows of a "+"-joined language string: "eng+chi_sim" gives 11 + 43 = 54. Empty parts
// such as a trailing "+" are skipped.
int engineMb(const QString& languages) {
    int mb = 0;
    for (const QString& model : languages.split(QLatin1Char('+'), Qt::SkipEmptyParts)) mb += of(model).engineMb;
    return mb;
}

QStringList familyMembers(ModelFamily family, const QStringList& models) {
    QStringList members;
    for (const QString& m : models)
        if (of(m).family == family) members.append(m);
    return members;
}

// The map is built once, on the first call; initialisation of the function-local static is
// thread-safe. An unknown model gets a reference to a static empty list, so the returned reference
// never dangles.
const QStringList& commonWords(const QString& model) {
    static const std::map<QString, QStringList> byModel = [] {
        std::map<QString, QStringList> all;
        for (const CommonWords& row : kCommonWords)
            all[QString::fromLatin1(row.model)] = QString::fromLatin1(row.words).split(QLatin1Char(' '));
        return all;
    }();
    static const QStringList none;
    const auto it = byModel.find(model);
    return it == byModel.end() ? none : it->second;
}

// True only for the Latin and Cyrillic rows of kFamilies.
bool isAlphabet(ModelFamily family) { return profile(family).alphabet; }

// A family with no row falls back to the last row, the one for Other.
const FamilyProfile& profile(ModelFamily family) {
    for (const FamilyProfile& row : kFamilies)
        if (row.family == family) return row;
    return kFamilies.back();
}

const FamilyProfile& profileOf(const QString& model) { return profile(of(model).family); }

// Only the Latin family's profile has plain letters, so this keeps the Latin models in input
// order.
QStringList plainLetterModels(const QStringList& models) {
    QStringList out;
    for (const QString& m : models)
        if (profileOf(m).plainLetters) out.append(m);
    return out;
}

}  // namespace platform::RecognitionModels
