#pragma once

#include "LineJob.h"
#include "ModelAlphabet.h"
#include "recognition/RecognitionModels.h"

#include <QStringList>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// The screen's language, told in two votes over the lines Tesseract still has to read: the longest
// lines, read by the first model of each family in the list, vote for the family that reads them
// best; then that family's models read the lines it won, and the one whose dictionary spells them
// best is the screen's language. Every function here works on readings already made, so the votes
// are tested on hand-made jobs; the Tesseract stage asks for the readings between the steps.
namespace ScreenLanguageVote {

struct ScreenLanguage {
    // By default the fallback model's family.
    ScreenLanguage(ModelFamily family = RecognitionModels::of(RecognitionModels::fallback()).family,
                   QString language = {}, std::shared_ptr<const ModelAlphabet> alphabet = {})
        : family(family), language(std::move(language)), alphabet(std::move(alphabet)) {}

    ModelFamily family;
    QString language;  // a model of `family`
    // What `language`'s model writes, where the screen's forms of Chinese characters matter (Japanese,
    // Traditional Chinese); none when not known.
    std::shared_ptr<const ModelAlphabet> alphabet;
};

// The lines that tell the screen's script: the `pending` lines of the widest aspect, at most four.
std::vector<std::size_t> sampleLines(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending);

// Whether the neural reader kept most of the screen's letters as plain Latin lines, so the screen is
// Latin and no family vote is needed; never when `models` holds no Latin model.
bool isLatinScreen(const std::vector<LineJob>& jobs, const QStringList& models);

// Whether the line's script lets `model` read it: a line where the neural reader saw Chinese
// characters is Chinese, Japanese or Korean and is read by those models only, whatever its first
// reading; an alphabet's model (Latin, Cyrillic, Thai) reads such glyphs as confident letters of its own.
bool scriptAllows(const LineJob& job, const QString& model);

// Whether `model` is asked to read the line while the screen's language is told, or as another
// reading of a doubtful line: where the script allows it and, for the Chinese and Japanese models, the
// heaviest to start, only where the neural reader saw ideographs (it reads kana as look-alikes).
// (Hangul it may read as anything.) On a screen of ideographs (`ideographScreen`) they also read the
// lines the neural reader read too little of: kana it leaves out.
bool mayHold(const LineJob& job, const QString& model, bool ideographScreen = false);

// Whether two or more lines show ideographs: a Chinese or Japanese screen, not an icon or two.
bool isIdeographScreen(const std::vector<LineJob>& jobs);

// Whether the neural reader read the line as Latin words that no Hangul gives: it reads Hangul as
// Chinese characters, a letter or two, or nothing. The Korean model is not asked about such a line
// (Cyrillic read as Latin look-alikes, "KOHTaKTbI").
bool latinWordsRuleOutHangul(const LineJob& job);

// Whether the neural reader read no letter on a line wide enough for several: it reads every Latin
// letter, and Cyrillic as Latin look-alikes, so the line is in a script it has no classes for
// (Hangul, Thai, kana). Neither alphabet's model is asked about such a line ("비밀번호 변경" read as "").
bool noLettersRuleOutAlphabets(const LineJob& job);

// The model of `heads` the `pending` lines likely need, told from the neural reading alone before any
// model reads them; none when it doesn't tell. The neural reader has no classes for Hangul and reads
// it as nothing at all, where it reads Thai and Cyrillic as Latin letters and Japanese as the Chinese
// characters beside the kana: a screen most of whose wide lines it read as no letter at all is Korean.
// One where many lines of Chinese characters leave room for the kana it skipped is likely Japanese;
// one whose lines of Chinese characters mostly show traditional forms, with next to no room left for
// kana, is likely Traditional Chinese.
QString likelyHead(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending, const QStringList& heads);

// The member of `members` (a family's models, in priority order) the screen is likely in, told before
// the language vote: the first, unless the neural reader's look-alike letters tell Ukrainian, which
// writes "і" where Russian never does (the reader, without Cyrillic classes, reads it as "i").
QString likelyMember(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending, const QStringList& members);

// The language of `models` the screen is likely in, told from the neural reading alone: likelyHead's
// family, and within it likelyMember's; none when it doesn't tell.
QString likelyLanguage(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending, const QStringList& heads,
                       const QStringList& models);

// Whether the neural reader saw a Cyrillic or Greek letter on the line: it has a few of their
// classes and reads Cyrillic text with them among Latin look-alikes ("PexИm", "ΦOTO"), where it reads
// Thai as Latin letters only. The Thai model is not asked about such a line.
bool cyrillicLettersRuleOutThai(const LineJob& job);

// The `heads` the family vote asks on a screen likely in `likely` (likelyLanguage; empty when it
// doesn't tell): all but the Thai model where it is a Cyrillic language. The lines that made it likely
// showed Cyrillic letters, which the reader never reads on Thai, and a screen is not Thai for its
// other lines of look-alikes alone.
QStringList voteHeads(const QStringList& heads, const QString& likely);

// The family whose first model reads the `sample` lines best (`heads`: the list's first model of each
// family, in priority order; a tie goes to the earlier family). Each line votes with its letters;
// kana shown make the screen Japanese.
ModelFamily familyVote(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& sample,
                       const QStringList& heads);

// Whether the sample shows kana: a model reading them (the Japanese) read at least two of them
// surely on `sample` lines it read more surely than every other family (Hangul read as kana loses
// to the Korean model's reading). Kana are written in Japanese only and the Chinese models read them as
// look-alike characters as surely as Japanese reads its own, so they tell the screen's script where
// the readings' sureness can't.
bool showsKana(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& sample, const QStringList& heads);

// The lines that tell the language within `family`: the sample lines it won (all of them on a Latin
// screen) and, on a Latin screen with fewer than four, the longest lines the neural reader kept as
// plain Latin (it has no accents, and "Jurgen" still needs its "ü").
std::vector<std::size_t> languageLines(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& sample,
                                       ModelFamily family, const QStringList& heads, bool latinScreen);

// The words the neural reader read in Latin letters, over the screen.
QStringList latinWords(const std::vector<LineJob>& jobs);

// How many of `words` are common words of each of `members` (RecognitionModels::commonWords), in
// the order of `members`: a word counts for every language it is common in.
std::vector<int> commonWordCounts(const QStringList& words, const QStringList& members);

// Whether the neural reader's plain `words` tell a Latin screen without a family vote: enough of them
// are common words of one of the Latin `members`. Cyrillic read as Latin look-alikes makes few such
// words ("Pa6oTa"), Chinese, Japanese or Korean none.
bool wordsTellLatin(const QStringList& words, const QStringList& members);

// The Latin languages of `members` (in priority order) worth reading the sample in: the first, and
// those whose common words `words` hold at least half as often as the best-attested one's. All of
// `members` when the words hold too few common words to tell.
QStringList latinCandidates(const QStringList& words, const QStringList& members);

// The member of `members` whose common words `words` hold most often (the earlier on a tie); none when
// they hold too few common words to tell.
QString likeliestLatin(const QStringList& words, const QStringList& members);

// The member of `members` the screen's `words` leave no doubt about, so that no model need read the
// sample: many of its common words, several times those of any other member. None otherwise.
QString unmistakableLatin(const QStringList& words, const QStringList& members);

// Whether the list's first Latin language is the screen's without a comparison: its dictionary
// spells most of the screen's Latin `words` (`spelled` counts them in it) and, for a language without
// accents, the neural reader saw next to none.
bool firstSpellsScreen(const SpelledLetters& spelled, const QStringList& words, const QString& first);

// The model of `members` (the family's, in priority order) whose reading of the `lines` holds the
// most letters in words of its own dictionary. The first stays unless another spells clearly more,
// or spells the screen's accented words and as much of the rest.
QString languageVote(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& lines,
                     const QStringList& members);

// The model of `among` whose non-empty reading of the line is surest, and that confidence; an empty
// name when none read it.
std::pair<QString, double> surestReading(const LineJob& job, const QStringList& among);

}  // namespace ScreenLanguageVote
}  // namespace platform
