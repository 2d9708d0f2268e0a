#include "ScreenForms.h"

#include "CharacterAlignment.h"
#include "HanForms.h"
#include "LineLayout.h"
#include "recognition/Scripts.h"
#include "WritingRules.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform::ScreenForms {
namespace {
// A gap in the neural reading takes the characters it lost when it is this many pitches wider than
// they are.
constexpr double kLostRoom = 0.6;
// A Chinese character is about this many of the neural reader's output columns wide.
constexpr double kStepsPerIdeograph = 4;
// A line's first or last character this many pitches from its box's end has one lost beside it.
constexpr double kEndRoom = 1.7;
// The radical "丶" (U+4E36) looks like the ideographic comma.
constexpr char32_t kDotRadical = 0x4E36;
constexpr char32_t kIdeographicComma = 0x3001;


std::u32string codePoints(const QString& text) {
    std::u32string out;
    for (char32_t c : text.toUcs4()) out.push_back(c);
    return out;
}

QString fromCodePoints(const std::u32string& chars) { return QString::fromUcs4(chars.data(), qsizetype(chars.size())); }

// The distance between the centres of neighbouring CJK characters of `reading` (0 when it has fewer
// than two such neighbours): a Chinese character is as wide as the next, and the closest pair stands
// for those the reader dropped none between.
double ideographPitch(const NeuralLineReader::Reading& reading, const std::u32string& chars) {
    double pitch = 0;
    for (std::size_t k = 1; k < chars.size() && k < reading.centres.size(); ++k)
        if (isCjkLetter(chars[k - 1]) && isCjkLetter(chars[k])) {
            const double step = reading.centres[k] - reading.centres[k - 1];
            pitch = pitch > 0 ? std::min(pitch, step) : step;
        }
    return pitch;
}

// Whether two CJK characters of the reading stand a character or more apart.
bool hasGap(const NeuralLineReader::Reading& reading, const std::u32string& chars) {
    const double pitch = ideographPitch(reading, chars);
    for (std::size_t k = 1; pitch > 0 && k < chars.size() && k < reading.centres.size(); ++k)
        if (isCjkLetter(chars[k - 1]) && isCjkLetter(chars[k]) &&
            reading.centres[k] - reading.centres[k - 1] >= (1 + kLostRoom) * pitch)
            return true;
    return false;
}

// Whether the reading leaves room for a character or more between the line's box and its first or
// last Chinese character: a character the reader has no class for, lost there ("查更新" for "檢查更新").
// Without one, the box's margin and half a character stand there.
bool roomAtEnds(const LineJob& job, const std::u32string& chars) {
    const NeuralLineReader::Reading& r = *job.neural;
    if (chars.empty() || r.centres.size() != chars.size()) return false;
    const double found = ideographPitch(r, chars);
    const double pitch = found > 0 ? found : kStepsPerIdeograph * r.step;
    if (pitch <= 0) return false;
    return (isCjkLetter(chars.front()) && r.centres.front() >= kEndRoom * pitch) ||
           (isCjkLetter(chars.back()) && job.area.width() - r.centres.back() >= kEndRoom * pitch);
}

// Characters the screen's model read surely where the neural reading leaves a gap as wide as they
// are, between two characters it paired ("購買目" with room for "項"): the reader dropped them.
NeuralLineReader::Reading withLostCharacters(NeuralLineReader::Reading reading, const std::vector<Character>& theirs,
                                             const std::vector<CharacterAlignment::Pair>& pairs) {
    std::u32string chars = codePoints(reading.text);
    const std::size_t n = chars.size();
    if (reading.centres.size() != n || reading.probabilities.size() != n) return reading;
    const double pitch = ideographPitch(reading, chars);
    const bool withSeconds = reading.seconds.size() == n;
    // Each run of the other's characters with no partner, after partnered character k (-1 before the
    // first) up to the next (or the end).
    std::vector<std::pair<int, std::vector<Character>>> gaps;
    int before = -1;
    std::vector<Character> lost;
    for (const CharacterAlignment::Pair& p : pairs) {
        if (p.first < 0) {
            lost.push_back(theirs[std::size_t(p.second)]);
            continue;
        }
        if (!lost.empty()) gaps.emplace_back(before, lost);
        lost.clear();
        before = p.first;
    }
    if (!lost.empty() && before >= 0) gaps.emplace_back(before, lost);
    // Characters the reader has no classes for are lost wherever they stand, room or not.
    const bool alphabetKnown = reading.alphabet && !reading.alphabet->empty();
    const double cell = pitch > 0 ? pitch : kStepsPerIdeograph * reading.step;
    bool changed = false;
    for (auto it = gaps.rbegin(); it != gaps.rend(); ++it) {  // from the end, so indices hold
        const auto& [k, missing] = *it;
        const bool sure = std::all_of(missing.begin(), missing.end(), [](const Character& c) {
            return isCjkLetter(c.c) && c.sureness >= kSureCharacter;
        });
        const bool unreadable = alphabetKnown && std::none_of(missing.begin(), missing.end(), [&](const Character& c) {
            return reading.alphabet->writes(c.c);
        });
        const bool inside = k >= 0 && std::size_t(k) + 1 < n;
        if (!sure || !isCjkLetter(chars[std::size_t(std::max(k, 0))]) || (inside && !isCjkLetter(chars[std::size_t(k) + 1])))
            continue;
        const double gap = inside ? reading.centres[std::size_t(k) + 1] - reading.centres[std::size_t(k)]
                                  : double(missing.size() + 1) * cell;
        const bool room = inside && pitch > 0 && gap >= (double(missing.size()) + kLostRoom) * pitch;
        if (!room && !unreadable) continue;
        // Spread evenly over the gap; before the first character or after the last, a cell apart.
        const double from = k >= 0 ? reading.centres[std::size_t(k)] : reading.centres.front() - gap;
        for (std::size_t m = missing.size(); m-- > 0;) {
            const auto at = std::ptrdiff_t(k + 1);
            chars.insert(chars.begin() + at, missing[m].c);
            reading.centres.insert(reading.centres.begin() + at, from + gap * double(m + 1) / double(missing.size() + 1));
            reading.probabilities.insert(reading.probabilities.begin() + at, missing[m].sureness / 100);
            if (withSeconds) reading.seconds.insert(reading.seconds.begin() + at, {});
        }
        changed = true;
    }
    if (changed) reading.text = fromCodePoints(chars);
    return reading;
}
}  // namespace

bool isCjkLetter(char32_t c) { return Scripts::isCjk(c) && QChar::isLetter(c); }

std::vector<Character> charactersOf(const RecognizedLine& line) {
    std::vector<Character> out;
    for (const RecognizedWord& w : line.words)
        for (char32_t c : w.text.toUcs4())
            if (!QChar::isSpace(c)) out.push_back({c, w.confidence});
    return out;
}

bool doubtedAndReadSurely(Character neural, Character other) {
    return Scripts::isHan(other.c) && neural.sureness < kDoubtfulCharacter && other.sureness >= kSureCharacter;
}

bool writes(const ModelAlphabet* alphabet, char32_t c) {
    return alphabet && !alphabet->empty() ? alphabet->writes(c) : !HanForms::isSimplifiedForm(c);
}

bool prefersOther(Character neural, Character other, ModelFamily family, const ModelAlphabet* alphabet) {
    if (neural.c == other.c || QChar::isDigit(neural.c) || QChar::isSpace(neural.c)) return false;
    return WritingRules::of(family).prefersOther(neural, other, alphabet);
}

bool appliesTo(ModelFamily family) { return RecognitionModels::profile(family).looksForForms; }

bool worthReading(const LineJob& job, ModelFamily family) {
    if (!appliesTo(family) || !job.neural) return false;
    const NeuralLineReader::Reading& reading = *job.neural;
    const std::u32string chars = codePoints(reading.text);
    if ((RecognitionModels::profile(family).writesKana && job.readsSparsely()) || roomAtEnds(job, chars)) return true;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const double p = k < reading.probabilities.size() ? reading.probabilities[k] : 1.0;
        if (Scripts::isHan(chars[k]) && (HanForms::isSimplifiedForm(chars[k]) || p < kDoubtfulCharacter)) return true;
    }
    return hasGap(reading, chars);
}

NeuralLineReader::Reading withScreenForms(NeuralLineReader::Reading reading, const RecognizedLine& other,
                                          ModelFamily family, const ModelAlphabet* alphabet) {
    std::u32string mine = codePoints(reading.text);
    const std::vector<Character> theirs = charactersOf(other);
    std::u32string theirText;
    for (const Character& c : theirs) theirText.push_back(c.c);
    const std::vector<CharacterAlignment::Pair> pairs = CharacterAlignment::align(mine, theirText);
    bool changed = false;
    for (const CharacterAlignment::Pair& p : pairs) {
        if (p.first < 0 || p.second < 0) continue;
        const std::size_t k = std::size_t(p.first);
        const double sureness = k < reading.probabilities.size() ? reading.probabilities[k] : 1.0;
        const Character& t = theirs[std::size_t(p.second)];
        if (!prefersOther({mine[k], sureness}, t, family, alphabet)) continue;
        mine[k] = t.c;
        changed = true;
    }
    // A character left where the other reading did not stand for it takes the screen's own form.
    const WritingRules& rules = WritingRules::of(family);
    for (char32_t& c : mine)
        if (const char32_t own = rules.ownForm(c, alphabet); own != c) {
            c = own;
            changed = true;
        }
    if (changed) reading.text = fromCodePoints(mine);
    return appliesTo(family) ? withLostCharacters(std::move(reading), theirs, pairs) : reading;
}

bool takeForms(LineJob& job, const QString& language, ModelFamily screenFamily, const QImage& ink,
               const ModelAlphabet* alphabet) {
    if (!job.neural) return true;
    const RecognizedLine& theirs = job.reading(language);
    if (WritingRules::of(screenFamily).keptLettersLost(theirs, job.neural->text)) return false;
    const NeuralLineReader::Reading reading = withScreenForms(*job.neural, theirs, screenFamily, alphabet);
    if (reading.text == job.neural->text) return true;
    job.neural = reading;
    job.line = LineLayout::layoutSureWords(reading, job.area, ink);
    return true;
}

NeuralLineReader::Reading withPunctuationResolved(NeuralLineReader::Reading reading) {
    std::u32string chars = codePoints(reading.text);
    bool changed = false;
    for (std::size_t k = 1; k < chars.size(); ++k)
        if (chars[k] == kDotRadical && Scripts::isCjk(chars[k - 1]) && chars[k - 1] != kDotRadical) {
            chars[k] = kIdeographicComma;
            changed = true;
        }
    if (changed) reading.text = fromCodePoints(chars);
    return reading;
}

}  // namespace platform::ScreenForms
