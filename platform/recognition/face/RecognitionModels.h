#pragma once

#include "Scripts.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Models that read nearly the same letters: the first in a list tells whether a line is in their
// script, the rest are tried only there. Chinese and Japanese differ too much (kana) to stand in for
// each other, and simplified and traditional Chinese keep their own.
enum class ModelFamily { Latin, Cyrillic, ChineseSimplified, ChineseTraditional, Japanese, Korean, Thai, Other };

// The rules of a family's writing that read its letters, as code (WritingRules.h).
enum class Writing { Plain, TraditionalChinese, Japanese };

// What recognition knows about a Tesseract model, in one table: the languages the editor lists
// (by code) that it reads, and how every stage treats it.
struct RecognitionModel {
    const char* name;    // Tesseract's ("eng", "chi_sim", ...)
    const char* codes;   // the editor's language codes it reads, space-separated ("zh-Hans yue-Hans")
    Script script;       // of its letters; every Latin model's is PlainLatin, `accents` says more
    ModelFamily family;
    bool ideographic;    // Chinese, Japanese or Korean
    bool neuralReads;    // the neural reader has its letters (Chinese, plain Latin), so its sure reading stands
    bool accents;        // a Latin language written with accents the neural reader has none of
    bool tonal;          // a syllable's accents make another word, and its plain letters are a word too
    int engineMb;        // memory its started engine holds
    int startMs;         // about how long its engine takes to start
};

// How the stages treat a family's screens and models, in a table beside the models'.
struct FamilyProfile {
    ModelFamily family;
    // An alphabet whose models read another alphabet's letters as confident nonsense (Latin, Cyrillic).
    bool alphabet;
    // Its letters are the plain ones the neural reader reads: the reader's sure reading of them stands
    // on the family's screens and no other family's model reads over it, a screen the reader kept in
    // them is the family's without a vote, and lines it kept so fill the language vote's sample.
    bool plainLetters;
    // Its models' reading of a line of digits and signs may stand; another script's model reads bullets
    // as letters of its own.
    bool readsNumbers;
    // Its languages are told apart by the first one's dictionary and their common words before any
    // model reads the sample.
    bool toldByCommonWords;
    // Kana among Chinese characters, which the neural reader has no classes for: the model's reading
    // stands where it kept kana the reader lost, and the reader lends it the Chinese characters it reads
    // better.
    bool writesKana;
    // Its screens write their own forms of Chinese characters, looked for on their lines.
    bool looksForForms;
    // The rules of its writing that read letters: which forms its screens take, which letters its
    // model keeps that the neural reader loses.
    Writing writing;
};

namespace RecognitionModels {

// The row of `model`; an unknown model is an alphabet of its own (script Other, weight 1).
RecognitionModel of(const QString& model);
// The model read when a list has none installed.
QString fallback();
// The model that reads the editor's language `code` ("en-US", "zh-Hans", ...); several codes may
// share one. None for an unknown code.
std::optional<QString> forCode(const QString& code);
// The models for `codes` in priority order, unknown codes skipped and duplicates dropped.
QStringList forCodes(const QStringList& codes);
// The model that reads the language of a BCP 47 tag ("zh-TW", "vi-VN", "en-GB"): the one with an
// editor's code of the same language in the same script. None for a language the table lacks.
std::optional<QString> forLanguageTag(const QString& tag);
// Whether an installed model reads text (the orientation model, installed beside them, does not).
bool readsText(const QString& model);

// Whether `model` reads letters of `script`: a Latin model every Latin letter, Japanese kana and
// Chinese characters too.
bool reads(const QString& model, Script script);
// Letters of `text` in the script `model` reads (Hangul syllables only for Korean: a lone jamo is a
// circle or a dot read as one).
int ownLetters(const QString& text, const QString& model);
// The models of `models` that read `script`, in the order of `models`.
QStringList modelsForScript(Script script, const QStringList& models);
// The first model of each family in `models`, in their order.
QStringList familyHeads(const QStringList& models);
// The models of `family` in `models`, in their order.
QStringList familyMembers(ModelFamily family, const QStringList& models);
// The worker of `workers` that a model's engine starts on: each family's first model on a worker of
// its own, as far as they go round (the family vote starts them side by side), then the others in
// the order of `models`. Worker 0 for a model not in `models`.
int homeWorker(const QString& model, const QStringList& models, int workers);
// The memory an engine for `languages` (one model, or several joined by "+") holds, in MB.
int engineMb(const QString& languages);
// The language's most common short words (articles, prepositions, pronouns), plain letters case
// folded as the neural reader reads them ("despues"); none for a model outside the Latin family.
// Words that Cyrillic read as Latin look-alikes would make ("to", "he", "no") are left out.
const QStringList& commonWords(const QString& model);
// Latin or Cyrillic: alphabets whose models read each other's letters as confident nonsense.
bool isAlphabet(ModelFamily family);
// The row of `family`, and of `model`'s family.
const FamilyProfile& profile(ModelFamily family);
const FamilyProfile& profileOf(const QString& model);
// The models of `models` whose letters are the neural reader's plain ones, in their order.
QStringList plainLetterModels(const QStringList& models);

}  // namespace RecognitionModels
}  // namespace platform
