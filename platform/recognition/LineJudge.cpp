#include "LineJudge.h"

#include "AccentLending.h"
#include "LineLayout.h"
#include "ScreenForms.h"
#include "WordFixUps.h"
#include "WordSpacing.h"
#include "WritingRules.h"

#include <algorithm>
#include <map>

namespace platform::LineJudge {
namespace {
using Word = RecognizedWord;
using Line = RecognizedLine;

// Another model's reading replaces the chosen one when it is this much surer (0..100) ...
constexpr double kOtherModelMargin = 10;
// ... and another script's reading must beat the screen's by this much.
constexpr double kForeignScriptMargin = 20;
// Where the screen's language may not read a line, its reading counts as this sure (0..100): another
// family's model must read the line at least 65 to stand over the neural reading.
constexpr double kUnreadLine = 45;
// A neural reading this sure (mean probability) of plain letters stands on a screen in plain
// letters, and keeps other scripts' readings off its line.
constexpr double kNeuralPlainMean = 0.8;
// A neural reading this sure (mean probability) tells where a line's word spaces are.
constexpr double kSpacesMean = 0.75;
// Tesseract ran a line's words together when it read this many fewer than the neural reader.
constexpr std::size_t kRunTogether = 2;
// Tesseract words below this (0..100) are noise.
constexpr double kMinWordConfidence = 40;
// A line the neural reader read as at most this many letters and digits, below this mean
// probability, is an icon unless Tesseract reads it at least this surely (0..100).
constexpr int kIconLetters = 2;
constexpr double kIconDoubt = 0.9;
constexpr double kSureOfIcon = 80;
// A re-reading of a neural line in the screen's language is kept when this sure (0..100).
constexpr double kSureAccented = 75;
constexpr double kSureOwnScript = 60;
// ... or this sure of initials on a disc, which no dictionary knows.
constexpr double kSureInitials = 45;
// ... or, less surely, when it reads this many other letters and digits as the neural reader did and
// gives its own letters where the neural reader gave Chinese characters.
constexpr int kConfirmedCharacters = 2;
// A neural word of digits this sure (0..100) stands over Tesseract's re-reading of it.
constexpr double kSureNumber = 90;
// A Tesseract word this sure (0..100) gives the neural reader's word the repeated characters it lost.
constexpr double kSureOfRepeat = 70;
// A Tesseract word this sure (0..100) lends its accents to the neural reader's word of the same letters.
constexpr double kMinAccentWord = 20;
constexpr qsizetype kMinAccentLetters = 2;
// A word lends its accents across the screen when this long: shorter ones ("là", "où") are other
// words without them.
constexpr qsizetype kMinLentLetters = 3;
// The screen's words hold a script not its language's when they have this many of its letters.
constexpr int kHeldScriptLetters = 8;

Script neuralScript(const LineJob& job) { return job.neural ? Scripts::scriptOf(job.neural->text) : Script::None; }

bool overlapsHalf(const QRect& a, const QRect& b) {
    const QRect overlap = a & b;
    return !overlap.isEmpty() && overlap.width() * 2 >= std::min(a.width(), b.width());
}

// Whether `model`'s reading may stand for the line at all.
bool mayReplace(const LineJob& job, const QString& model, const Line& reading, const QString& language) {
    if (!mayReadOver(job, model)) return false;
    // A line another script's model read mostly as digits and signs is no line of its script (bullets
    // of a masked card number as Thai digits or Hangul letters).
    if (!RecognitionModels::profileOf(model).readsNumbers &&
        RecognitionModels::ownLetters(reading.text(), model) * 2 < reading.alphanumerics())
        return false;
    // A reading that sees much less of the line than the screen's language or the neural reader is
    // no better reading of it, however sure (one ideograph for a four-character title).
    const int seen = std::max(job.reading(language).alphanumerics(),
                              job.neural ? Scripts::lettersOrDigits(job.neural->text) : 0);
    return reading.alphanumerics() * 2 >= seen;
}

// The screen language's reading, or another model's that beats it clearly; true in `otherWon` then.
// A line the language may not read (a Chinese line on a Latin screen) takes another model's reading
// only where it is sure, and is else left empty for the neural reading.
Line bestTesseractReading(const LineJob& job, const ScreenLanguage& screen, bool& otherWon) {
    const bool languageReads = ScreenLanguageVote::scriptAllows(job, screen.language);
    Line chosen = languageReads ? job.reading(screen.language) : Line();
    double score = languageReads ? chosen.weightedConfidence() : kUnreadLine;
    otherWon = false;
    for (const auto& [m, reading] : job.readings) {
        if (m == screen.language || reading.words.empty() || !mayReplace(job, m, reading, screen.language)) continue;
        const double margin =
            RecognitionModels::of(m).family == screen.family ? kOtherModelMargin : kForeignScriptMargin;
        if (const double c = reading.weightedConfidence() - margin; c > score) {
            score = c;
            chosen = reading;
            otherWon = true;
        }
    }
    return chosen;
}

// Characters the neural reader gave once where Tesseract, reading the same word surely, gives them
// twice ("https:/" for "https://"): its output can't repeat a character without a blank between.
void takeRepeats(Line& line, const Line& other) {
    for (Word& w : line.words)
        for (const Word& t : other.words)
            if (t.confidence >= kSureOfRepeat && overlapsHalf(t.box, w.box) && WordFixUps::withRepeatsRestored(w, t.text))
                break;
}

// A line of Chinese characters on a Japanese screen the Japanese model read without kana the neural
// reader lost: the neural reader reads the characters better, the model only lends its forms.
bool japaneseHanLine(const LineJob& job, const ScreenLanguage& screen) {
    return RecognitionModels::profile(screen.family).writesKana && neuralScript(job) == Script::Han &&
           !WritingRules::of(screen.family).keptLettersLost(job.reading(screen.language), job.neural->text);
}

// The neural reading of a line in its own letters stands unless another script won: on an English or
// Chinese screen always (Tesseract misreads small monospaced text, "7c0eS5d", reads "¥" as "Y" and
// boxes Chinese characters loosely), on an accented Latin one where Tesseract ran its words together
// ("entre9het13h"), with the screen's accents taken word by word. True when it stood.
bool neuralStands(const LineJob& job, const ScreenLanguage& screen, const QImage& ink, Line& chosen) {
    const Script script = neuralScript(job);
    const RecognitionModel language = RecognitionModels::of(screen.language);
    const bool latinLine = RecognitionModels::profile(screen.family).plainLetters && Scripts::isLatin(script);
    const bool chineseLine =
        language.script == Script::Han && (script == Script::Han || script == Script::PlainLatin);
    if (!(latinLine || chineseLine || japaneseHanLine(job, screen)) || job.neural->meanProbability() < kNeuralPlainMean)
        return false;
    // On a Japanese or Traditional Chinese screen, with the screen's forms where its model read them.
    const auto reading = ScreenForms::withScreenForms(*job.neural, job.reading(screen.language), screen.family,
                                                      screen.alphabet.get());
    Line neural = LineLayout::layoutSureWords(reading, job.area, ink);
    const bool accents = latinLine && language.accents;
    if (accents && chosen.words.size() + kRunTogether > neural.words.size()) return false;
    if (accents) takeAccents(neural, job.reading(screen.language));
    takeRepeats(neural, job.reading(screen.language));
    chosen = std::move(neural);
    return true;
}

// An icon the detector took for a line: on an alphabetic screen the neural reader saw at most two
// characters there and doubted them; Tesseract's reading stands only when sure. Where both read the
// same letters or digits there (a count beside an icon, "♡ 42"), those words stand and the icon's
// glyph read as a word goes. True when the line is such an icon.
bool dropIconWords(const LineJob& job, const ScreenLanguage& screen, Line& chosen) {
    const bool icon = job.neural && RecognitionModels::isAlphabet(screen.family) &&
                      Scripts::lettersOrDigits(job.neural->text) <= kIconLetters &&
                      job.neural->meanProbability() < kIconDoubt && chosen.weightedConfidence() < kSureOfIcon;
    if (!icon) return false;
    const QString seen = Scripts::lettersAndDigitsOf(job.neural->text);
    std::erase_if(chosen.words,
                  [&](const Word& w) { return seen.isEmpty() || Scripts::lettersAndDigitsOf(w.text) != seen; });
    return true;
}
// Whether `reading`, in the screen's own script, spells the neural reading's letters and digits
// alike and differs only where the neural reader gave Chinese characters, for which it gives its
// script's ("2,000원" for "2,000是"): the neural reader has no classes for those letters and read
// them as look-alikes.
bool confirmsAllButHan(const Line& reading, const LineJob& job) {
    auto others = [](const QString& text) {
        QString out;
        for (const char32_t c : text.toUcs4())
            if (!Scripts::isCjk(c) && QChar::isLetterOrNumber(c)) out += QString::fromUcs4(&c, 1);
        return out;
    };
    const QString text = reading.text(), confirmed = others(text);
    return confirmed.size() >= kConfirmedCharacters && confirmed == others(job.neural->text) &&
           Scripts::cjkCharacters(text) == Scripts::cjkCharacters(job.neural->text);
}
}  // namespace

bool mayReadOver(const LineJob& job, const QString& model) {
    // A Chinese, Japanese or Korean line read by an alphabet's model is noise.
    if (!ScreenLanguageVote::scriptAllows(job, model)) return false;
    // A line the neural reader read surely in Latin letters is no other script's.
    const bool sureLatin = job.neural && job.neural->meanProbability() >= kNeuralPlainMean &&
                           Scripts::isLatin(neuralScript(job));
    return !sureLatin || RecognitionModels::profileOf(model).plainLetters;
}

Line judge(const LineJob& job, const ScreenLanguage& screen, const QImage& ink) {
    bool otherWon = false;
    Line chosen = bestTesseractReading(job, screen, otherWon);
    // Another model's reading in the letters the neural reader saw too is no other script: a plain
    // Latin line read a little more surely by an accented model's dictionary still takes the neural reading.
    const bool otherScriptWon = otherWon && (!job.neural || Scripts::scriptOf(chosen.text()) != neuralScript(job));
    const bool usedNeural = !otherScriptWon && job.neural && neuralStands(job, screen, ink, chosen);
    if (!usedNeural && job.neural && job.neural->meanProbability() >= kSpacesMean)
        WordSpacing::splitAtSpaces(chosen, LineLayout::layoutReading(*job.neural, job.area, ink), ink);
    if (!usedNeural && !otherScriptWon)
        WritingRules::of(screen.family).lendNeuralReading(chosen, job, screen.alphabet.get(), kMinWordConfidence);
    std::erase_if(chosen.words, [](const Word& w) { return w.confidence < kMinWordConfidence; });
    const bool icon = dropIconWords(job, screen, chosen);
    // Ideographs the neural reader saw and Tesseract mostly lost (a big title), or a line in letters
    // the reader has, read surely, of which Tesseract kept less than half (a terminal's token it read
    // as noise and dropped): the neural reading is the better one.
    const bool mostlyLost = job.neural && chosen.alphanumerics() * 2 < Scripts::lettersOrDigits(job.neural->text);
    const bool lost = mostlyLost && (job.showsIdeographs() ||
                                     (RecognitionModels::of(screen.language).neuralReads &&
                                      job.neural->meanProbability() >= kNeuralPlainMean));
    if (!icon && (chosen.words.empty() || lost) && job.neural) {
        // Its words the reader doubted are noise here as on the lines it kept (a glyph cut off by
        // the line's box read as a look-alike).
        chosen = LineLayout::layoutSureWords(*job.neural, job.area, ink);
    }
    return chosen;
}


bool rechecksNeuralLines(const ScreenLanguage& screen) {
    const RecognitionModel language = RecognitionModels::of(screen.language);
    return language.accents || !language.neuralReads;
}

bool needsRecheck(const LineJob& job, const ScreenLanguage& screen) {
    if (!job.neural) return false;
    const RecognitionModel language = RecognitionModels::of(screen.language);
    const bool ownScript = !language.neuralReads;
    const Script script = neuralScript(job);
    // On a screen of another alphabet even two letters are a word: initials on an avatar.
    const bool worded = job.line.alphanumerics() >= (ownScript ? 1 : 3);
    // Cyrillic read surely as Latin look-alikes ("Pa6oTa"), Hangul or kana as Chinese. A Chinese line
    // on a Thai or Cyrillic screen stays Chinese.
    return (script == Script::PlainLatin && worded) || (ownScript && language.ideographic && script == Script::Han);
}

void recheck(LineJob& job, const ScreenLanguage& screen) {
    const RecognitionModel language = RecognitionModels::of(screen.language);
    const bool accented = language.accents, ownScript = !language.neuralReads;
    const Line& all = job.reading(screen.language);
    Line reading = all;
    std::erase_if(reading.words, [](const Word& w) { return w.confidence < kMinWordConfidence; });
    if (reading.words.empty()) return;
    const double c = reading.weightedConfidence();
    const QString text = reading.text();
    const bool beyondAscii = std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() > 0x7f && ch.isLetter(); });
    const bool han = neuralScript(job) == Script::Han;
    // A re-reading that lost words the neural reader saw (a big title read unsurely) lends only its
    // accents.
    const bool whole = reading.words.size() >= job.line.words.size();
    if ((accented && whole && c >= kSureAccented && beyondAscii) ||
        (ownScript && (han || beyondAscii) &&
         (c >= kSureOwnScript || confirmsAllButHan(reading, job) || (job.onDisc && c >= kSureInitials)))) {
        // A number has no script, and the neural reader reads digits best.
        WordFixUps::keepNumbers(reading, job.line, kSureNumber);
        job.line = std::move(reading);
    } else if (accented) {
        takeAccents(job.line, all);
    }
}

void takeAccents(Line& line, const Line& accented) {
    for (Word& w : line.words) {
        const QString mine = w.text.normalized(QString::NormalizationForm_C);
        const QString base = AccentLending::baseLetters(mine);
        if (base.size() < kMinAccentLetters) continue;
        for (const Word& t : accented.words) {
            if (t.confidence < kMinAccentWord || !overlapsHalf(t.box, w.box)) continue;
            const QString spelled = t.text.normalized(QString::NormalizationForm_C);
            const qsizetype at = AccentLending::baseLetters(spelled).indexOf(base);
            if (at < 0) continue;
            // Case stays the neural reader's; the accents come from Tesseract.
            QString taken;
            for (qsizetype k = 0; k < base.size(); ++k) {
                const QChar c = spelled.at(at + k);
                taken += mine.at(k).isUpper() ? c.toUpper() : mine.at(k).isLower() ? c.toLower() : c;
            }
            if (taken != mine) WordFixUps::respell(w, taken);
            break;
        }
    }
}

void keepHeldScripts(std::vector<LineJob>& jobs, const ScreenLanguage& screen) {
    // Latin and Chinese the neural reader reads itself, so they need no model's word for it.
    const auto ownedByReader = [](Script s) { return Scripts::isLatin(s) || s == Script::Han; };
    std::map<Script, int> letters;
    for (const LineJob& job : jobs)
        for (const Word& w : job.line.words) letters[Scripts::scriptOf(w.text)] += Scripts::letters(w.text);
    const auto held = [&](Script s) {
        return s == Script::None || s == Script::Other || ownedByReader(s) ||
               RecognitionModels::reads(screen.language, s) || letters[s] >= kHeldScriptLetters;
    };
    for (LineJob& job : jobs)
        std::erase_if(job.line.words, [&](const Word& w) { return !held(Scripts::scriptOf(w.text)); });
}

void lendAccents(std::vector<LineJob>& jobs, const ScreenLanguage& screen) {
    const RecognitionModel language = RecognitionModels::of(screen.language);
    if (!language.accents) return;
    std::vector<Line*> lines;
    for (LineJob& job : jobs) lines.push_back(&job.line);
    // Where a syllable's tone marks make another word and its plain letters are a word too ("Hoa",
    // "Hóa"), a syllable takes them only from the same two words side by side.
    if (language.tonal)
        AccentLending::lendAccentsByPhrase(lines);
    else
        AccentLending::lendAccentsAcrossScreen(lines, kMinLentLetters);
}

}  // namespace platform::LineJudge
