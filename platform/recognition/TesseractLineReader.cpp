#include "TesseractLineReader.h"

#include "InkImages.h"
#include "LineLayout.h"
#include "RecognitionModels.h"
#include "TesseractEnginePool.h"
#include "TesseractReading.h"

#include <tesseract/baseapi.h>

#include <algorithm>
#include <future>

namespace platform {
namespace {
using Word = RecognizedWord;
using Line = RecognizedLine;

// The screen's language is read on as many workers as this weight allows (all for an alphabet, two
// for Chinese or Japanese).
constexpr int kSpreadWeight = 6;
// Korean syllable blocks read apart closer than this share of the line height are one word.
constexpr double kHangulJoin = 0.2;

// The Korean model often parts a word's syllable blocks; blocks closer than a word space join.
void joinSyllables(Line& line, int height) {
    std::vector<Word> joined;
    for (Word& w : line.words) {
        if (!joined.empty() && w.box.left() - joined.back().box.right() < kHangulJoin * height) {
            Word& last = joined.back();
            const double n = double(last.text.size()), m = double(w.text.size());
            last.confidence = (last.confidence * n + w.confidence * m) / (n + m);
            last.text += w.text;
            last.box |= w.box;
            for (auto& s : w.symbols) last.symbols.push_back(std::move(s));
        } else {
            joined.push_back(std::move(w));
        }
    }
    line.words = std::move(joined);
}

// A word's letters between its outer non-letters, or nothing when fewer than three or when other
// characters than an apostrophe or a hyphen fall between them.
QString spellingCore(const QString& word) {
    qsizetype from = 0, to = word.size();
    while (from < to && !word[from].isLetter()) ++from;
    while (to > from && !word[to - 1].isLetter()) --to;
    const QString core = word.mid(from, to - from);
    // A hash, a path or an address is no word of any language.
    if (std::any_of(core.begin(), core.end(),
                    [](QChar c) { return !c.isLetter() && c != QLatin1Char('\'') && c != QLatin1Char('-'); }))
        return QString();
    return Scripts::letters(core) >= 3 ? core : QString();
}

SpelledLetters dictionaryLetters(tesseract::TessBaseAPI* engine, const QStringList& words) {
    SpelledLetters counted;
    for (const QString& w : words) {
        const QString core = spellingCore(w);
        if (core.isEmpty()) continue;
        counted.letters += Scripts::letters(core);
        if (!engine || !engine->IsValidWord(core.toUtf8().constData())) continue;
        counted.known += Scripts::letters(core);
        if (std::any_of(core.begin(), core.end(), [](QChar c) { return c.unicode() > 0x7f; }))
            counted.accented += Scripts::letters(core);
    }
    return counted;
}

QStringList wordsOf(const Line& line) {
    QStringList words;
    for (const Word& w : line.words) words.append(w.text);
    return words;
}
}  // namespace

TesseractLineReader::TesseractLineReader(TesseractEnginePool& pool, QStringList models, const QImage& ink)
    : pool_(pool), models_(std::move(models)), ink_(ink) {}

int TesseractLineReader::workerOf(const QString& model, std::size_t task, bool spread) const {
    const int workers = pool_.size();
    const int home = int(models_.indexOf(model)) % workers;
    if (!spread) return home;
    // Each worker keeps only its two most recent engines, so the engines of a long list never pile up.
    const int over = std::clamp(kSpreadWeight / RecognitionModels::of(model).engineWeight, 1, workers);
    return (home + int(task) % over) % workers;
}

void TesseractLineReader::read(std::vector<LineJob>& jobs, std::vector<Task> tasks, bool spread) {
    // A model's lines one after another: a worker keeps two engines, and lines of three models taking
    // turns on it would start an engine for nearly every line.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [&](const Task& a, const Task& b) { return models_.indexOf(a.second) < models_.indexOf(b.second); });
    std::vector<Line> results(tasks.size());
    std::vector<SpelledLetters> spelled(tasks.size());
    std::vector<std::future<void>> running;
    const QRect bounds = ink_.rect();
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        const QRect area = jobs[tasks[t].first].area;
        const QString model = tasks[t].second;
        running.push_back(pool_.run(workerOf(model, t, spread), model, [&, t, area, model](tesseract::TessBaseAPI* engine) {
            const int pad = std::max(8, area.height() / 3);
            results[t] = TesseractReading::joined(TesseractReading::readLines(
                engine, InkImages::paddedCopy(ink_, area, pad, uchar(255)), area.topLeft() - QPoint(pad, pad),
                TesseractReading::Layout::SingleLine, bounds));
            // The line model places words loosely in height; their ink is exact.
            for (Word& w : results[t].words)
                if (const QRect tight = LineLayout::inkBox(ink_, w.box & area); !tight.isEmpty()) w.box = tight;
            if (RecognitionModels::of(model).script == Script::Hangul) joinSyllables(results[t], area.height());
            spelled[t] = dictionaryLetters(engine, wordsOf(results[t]));
        }));
    }
    TesseractEnginePool::waitForAll(running);
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        LineJob& job = jobs[tasks[t].first];
        job.readings[tasks[t].second] = std::move(results[t]);
        job.spelled[tasks[t].second] = spelled[t];
    }
}

SpelledLetters TesseractLineReader::spell(const QString& model, const QStringList& words) {
    SpelledLetters spelled;
    pool_.run(workerOf(model, 0, false), model, [&](tesseract::TessBaseAPI* engine) {
        spelled = dictionaryLetters(engine, words);
    }).get();
    return spelled;
}

}  // namespace platform
