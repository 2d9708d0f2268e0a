#include "JapaneseWriting.h"

#include "CharacterAlignment.h"
#include "HanForms.h"
#include "recognition/Scripts.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace platform::JapaneseWriting {
namespace {
using Line = RecognizedLine;
using Word = RecognizedWord;
using ScreenForms::Character;

// Kana Tesseract read in a word this sure (0..100) stand for what the neural reader read there.
constexpr double kSureKana = 70;
// A Japanese reading this sure (0..100) over its whole line replaces a neural reading that lost kana.
constexpr double kSureLine = 60;
// On a Japanese screen, a Chinese character the neural reader read this surely (0..1) replaces the
// Japanese model's other character in a word it read less surely than this (0..100).
constexpr double kSureNeuralHan = 0.9;
constexpr double kDoubtedJapaneseWord = 70;
// A doubted Japanese word at least this sure (0..100) between two words this sure stays.
constexpr double kFlankedWord = 20;
constexpr double kSureFlank = 85;

// Kana letters: not the middle dot or other signs of the kana blocks.
bool isKanaLetter(char32_t c) { return Scripts::isKana(c) && QChar::isLetter(c); }
}  // namespace

bool prefersOther(Character neural, Character other, const ModelAlphabet* alphabet) {
    // Kana are Japanese only, and a form the Japanese model does not write (a simplified one,
    // "步" for "歩") is no Japanese one: the model's character stands there.
    if (!ScreenForms::isCjkLetter(neural.c)) return false;
    const bool sure = other.sureness >= ScreenForms::kSureCharacter;
    return (isKanaLetter(other.c) && other.sureness >= kSureKana) || HanForms::isTraditionalFormOf(other.c, neural.c) ||
           (!ScreenForms::writes(alphabet, neural.c) && Scripts::isHan(other.c) && sure) ||
           ScreenForms::doubtedAndReadSurely(neural, other);
}

bool keptKanaLost(const RecognizedLine& japanese, const QString& neural) {
    int kana = 0, neuralKana = 0;
    for (const Character& c : ScreenForms::charactersOf(japanese))
        kana += isKanaLetter(c.c) && c.sureness >= kSureKana ? 1 : 0;
    for (char32_t c : neural.toUcs4()) neuralKana += isKanaLetter(c) ? 1 : 0;
    return kana > neuralKana && japanese.weightedConfidence() >= kSureLine;
}

namespace {
// A line on a Japanese screen the Japanese model's reading was chosen for (the neural reader has no
// kana): that model reads the kana, but the neural reader reads the Chinese characters better. Paired
// character by character, a word the model doubted takes the neural reader's surer, different Chinese
// character where the Japanese model writes it (not a simplified form), and a doubted word the neural reader
// read a Chinese character of stays, whatever the model's confidence ("駐車" beside "場"). Each
// character paired with one the neural reader saw (it reads kana as look-alike Chinese characters)
// is placed where it saw it.
void lendNeuralHan(Line& chosen, const LineJob& job, const ModelAlphabet* alphabet, double kept) {
    const NeuralLineReader::Reading& neural = *job.neural;
    std::u32string seen;
    std::vector<double> sureness;
    std::vector<std::optional<double>> seenAt;
    const QList<uint> neuralChars = neural.text.toUcs4();
    const bool placed = neural.centres.size() == std::size_t(neuralChars.size());
    for (qsizetype k = 0; k < neuralChars.size(); ++k) {
        if (QChar::isSpace(neuralChars[k])) continue;
        seen.push_back(neuralChars[k]);
        sureness.push_back(std::size_t(k) < neural.probabilities.size() ? neural.probabilities[std::size_t(k)] : 0.0);
        seenAt.push_back(placed ? std::optional(job.area.left() + neural.centres[std::size_t(k)]) : std::nullopt);
    }
    struct At {
        std::size_t word;
        qsizetype index;
    };
    std::u32string read;
    std::vector<At> where;
    std::vector<QList<uint>> texts;
    for (std::size_t w = 0; w < chosen.words.size(); ++w) {
        texts.push_back(chosen.words[w].text.toUcs4());
        for (qsizetype k = 0; k < texts.back().size(); ++k) read.push_back(texts.back()[k]), where.push_back({w, k});
    }
    std::vector<bool> confirmed(chosen.words.size(), false);
    const std::vector<CharacterAlignment::Pair> pairs = CharacterAlignment::align(seen, read);
    // Two characters paired as the same, or as different characters beside such a pair: an
    // alignment of two readings with nothing in common pairs characters anywhere.
    auto same = [&](std::size_t t) {
        return t < pairs.size() && pairs[t].first >= 0 && pairs[t].second >= 0 &&
               seen[std::size_t(pairs[t].first)] == read[std::size_t(pairs[t].second)];
    };
    auto anchored = [&](std::size_t t) {
        auto beside = [&](std::size_t u) {
            return same(u) && std::abs(pairs[u].first - pairs[t].first) == 1 && std::abs(pairs[u].second - pairs[t].second) == 1;
        };
        return same(t) || (t > 0 && beside(t - 1)) || beside(t + 1);
    };
    for (std::size_t t = 0; t < pairs.size(); ++t) {
        const CharacterAlignment::Pair& p = pairs[t];
        if (p.first < 0 || p.second < 0) continue;
        const char32_t mine = seen[std::size_t(p.first)], theirs = read[std::size_t(p.second)];
        const At at = where[std::size_t(p.second)];
        Word& word = chosen.words[at.word];
        const bool symbolEach = qsizetype(word.symbols.size()) == texts[at.word].size();
        if (symbolEach && anchored(t) && (mine == theirs || (Scripts::isCjk(mine) && Scripts::isCjk(theirs))))
            word.symbols[std::size_t(at.index)].seenAt = seenAt[std::size_t(p.first)];
        if (!Scripts::isHan(mine) || !Scripts::isHan(theirs)) continue;
        if (mine == theirs) {
            confirmed[at.word] = true;
        } else if (sureness[std::size_t(p.first)] >= kSureNeuralHan && word.confidence < kDoubtedJapaneseWord &&
                   ScreenForms::writes(alphabet, mine) && !HanForms::isTraditionalFormOf(theirs, mine)) {
            texts[at.word][at.index] = mine;
            if (symbolEach) word.symbols[std::size_t(at.index)].text = QString::fromUcs4(&mine, 1);
            confirmed[at.word] = true;
        }
    }
    for (std::size_t w = 0; w < chosen.words.size(); ++w) {
        Word& word = chosen.words[w];
        word.text = QString::fromUcs4(reinterpret_cast<const char32_t*>(texts[w].constData()), texts[w].size());
        if (confirmed[w]) word.confidence = std::max(word.confidence, kept);
    }
}

// A Japanese word the model doubted between two it read surely, in its own letters, is a word of the
// line, not an icon read as one: dropped, it would leave a hole its neighbours' glyphs slide into.
void keepFlankedWords(Line& chosen, double kept) {
    auto japanese = [](const Word& w) {
        const QList<uint> chars = w.text.toUcs4();
        return !chars.isEmpty() && std::all_of(chars.begin(), chars.end(), [](uint c) {
            return Scripts::isHan(char32_t(c)) || Scripts::isKana(char32_t(c));
        });
    };
    for (std::size_t k = 1; k + 1 < chosen.words.size(); ++k) {
        Word& w = chosen.words[k];
        if (w.confidence < kept && w.confidence >= kFlankedWord && japanese(w) &&
            chosen.words[k - 1].confidence >= kSureFlank && chosen.words[k + 1].confidence >= kSureFlank)
            w.confidence = kept;
    }
}
}  // namespace

void lendNeuralReading(Line& chosen, const LineJob& job, const ModelAlphabet* alphabet, double kept) {
    if (job.neural) lendNeuralHan(chosen, job, alphabet, kept);
    keepFlankedWords(chosen, kept);
}

}  // namespace platform::JapaneseWriting
