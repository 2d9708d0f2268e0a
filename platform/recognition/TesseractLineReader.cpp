#include "TesseractLineReader.h"

#include "InkImages.h"
#include "LineLayout.h"
#include "recognition/RecognitionModels.h"
#include "TesseractEnginePool.h"
#include "TesseractReading.h"
#include "WordFixUps.h"

#include <tesseract/baseapi.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <future>
#include <map>
#include <stdexcept>

namespace platform {
namespace {
using Word = RecognizedWord;
using Line = RecognizedLine;

// The screen's language is read on as many as this many workers when it is an alphabet's.
constexpr int kSpreadWorkers = 6;
// Starting an engine costs about as much as reading this many lines: a model's lines are spread to a
// worker without its engine only for as many more.
constexpr std::size_t kLinesPerStart = 8;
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

// The Korean model gives some Latin letters and digits in their full-width forms ("1.25Ｌ"); Korean
// text writes them plain.
void halfWidthLatin(Line& line) {
    constexpr char16_t kFirst = 0xFF01, kLast = 0xFF5E, kShift = 0xFEE0;  // "！" to "～", less "!" - "~"
    for (Word& w : line.words) {
        QString text = w.text;
        for (QChar& c : text)
            if (c.unicode() >= kFirst && c.unicode() <= kLast) c = QChar(char16_t(c.unicode() - kShift));
        if (text != w.text) WordFixUps::respell(w, text);
    }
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

TesseractReadAhead::TesseractReadAhead(TesseractEnginePool& pool, std::shared_future<QImage> ink,
                                       std::map<QString, std::vector<int>> workers)
    : pool_(pool), ink_(std::move(ink)), workers_(std::move(workers)) {}

TesseractReadAhead::~TesseractReadAhead() {
    // A reading may lead to more while it is waited for.
    std::unique_lock lock(mutex_);
    for (std::size_t k = 0; k < all_.size(); ++k) {
        const std::shared_future<ModelReading> reading = all_[k];
        lock.unlock();
        reading.wait();
        lock.lock();
    }
}

void TesseractReadAhead::read(std::size_t job, const QRect& area, const QString& model, Next next) {
    const auto workers = workers_.find(model);
    if (workers == workers_.end() || workers->second.empty()) return;
    auto promise = std::make_shared<std::promise<ModelReading>>();
    auto progress = std::make_shared<Progress>();
    int worker = 0;
    {
        std::lock_guard lock(mutex_);
        if (stopped_ || readings_.count({job, model})) return;
        const auto reading = promise->get_future().share();
        readings_[{job, model}] = {reading, progress};
        all_.push_back(reading);
        worker = workers->second[next_[model]++ % workers->second.size()];
    }
    pool_.run(worker, model, [this, promise, progress, ink = ink_, job, area, model, next = std::move(next)](tesseract::TessBaseAPI* engine) {
        try {
            {
                std::lock_guard lock(mutex_);
                progress->begun = !progress->dropped;
            }
            if (!progress->begun) throw std::runtime_error("dropped");
            ModelReading reading = TesseractLineReader::readLine(engine, model, ink.get(), area);
            // The next readings are asked for before this one is handed over.
            if (next)
                for (const QString& m : next(reading)) read(job, area, m);
            promise->set_value(std::move(reading));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
}

bool TesseractReadAhead::has(std::size_t job, const QString& model) const {
    std::lock_guard lock(mutex_);
    return readings_.count({job, model}) > 0;
}

ModelReading TesseractReadAhead::take(std::size_t job, const QString& model) {
    std::shared_future<ModelReading> reading;
    {
        std::lock_guard lock(mutex_);
        const auto it = readings_.find({job, model});
        if (it == readings_.end()) throw std::out_of_range("no reading ahead for this line and model");
        reading = it->second.reading;
        readings_.erase(it);
    }
    return reading.get();
}

void TesseractReadAhead::stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    std::erase_if(readings_, [](auto& entry) {
        Progress& progress = *entry.second.progress;
        progress.dropped = !progress.begun;
        return progress.dropped;
    });
}

TesseractLineReader::TesseractLineReader(TesseractEnginePool& pool, QStringList models, const QImage& ink,
                                         TesseractReadAhead* ahead)
    : pool_(pool), models_(std::move(models)), ink_(ink), ahead_(ahead) {}

ModelReading TesseractLineReader::readLine(tesseract::TessBaseAPI* engine, const QString& model, const QImage& ink,
                                           const QRect& area) {
    ModelReading out;
    const int pad = std::max(8, area.height() / 3);
    out.line = TesseractReading::joined(TesseractReading::readLines(engine, InkImages::paddedCopy(ink, area, pad, uchar(255)),
                                                                    area.topLeft() - QPoint(pad, pad),
                                                                    TesseractReading::Layout::SingleLine, ink.rect()));
    // The line model places words loosely in height; their ink is exact.
    for (Word& w : out.line.words)
        if (const QRect tight = LineLayout::inkBox(ink, w.box & area); !tight.isEmpty()) w.box = tight;
    if (RecognitionModels::of(model).script == Script::Hangul) {
        joinSyllables(out.line, area.height());
        halfWidthLatin(out.line);
    }
    out.spelled = dictionaryLetters(engine, wordsOf(out.line));
    return out;
}

int TesseractLineReader::homeOf(const QString& model) const {
    return RecognitionModels::homeWorker(model, models_, pool_.size());
}

std::vector<int> TesseractLineReader::spreadWorkers(int home, int window, int workers, const std::vector<int>& holding,
                                                    std::size_t lines) {
    std::vector<int> warm, cold;
    for (int k = 0; k < window; ++k) {
        const int w = (home + k) % workers;
        (std::find(holding.begin(), holding.end(), w) != holding.end() ? warm : cold).push_back(w);
    }
    const std::size_t wanted = std::max<std::size_t>(1, (lines + kLinesPerStart - 1) / kLinesPerStart);
    for (std::size_t k = 0; warm.size() < wanted && k < cold.size(); ++k) warm.push_back(cold[k]);
    std::sort(warm.begin(), warm.end(), [&](int a, int b) { return (a - home + workers) % workers < (b - home + workers) % workers; });
    return warm;
}

std::vector<int> TesseractLineReader::warmWorkersOf(const QString& model) {
    // Workers already holding the model read it rather than its home starting it again.
    const std::vector<int> holding = pool_.workersHolding(model);
    return holding.empty() ? std::vector<int>{homeOf(model)} : holding;
}

std::vector<int> TesseractLineReader::workersFor(const QString& model, std::size_t lines, bool spread) {
    // A Chinese or Japanese model's engine holds three times an alphabet's memory and takes longer to
    // start than a screen's lines take to read on one worker: it reads where it is started already.
    if (!spread || RecognitionModels::of(model).engineWeight > 1) return warmWorkersOf(model);
    // Each worker keeps only its two most recent engines, so the engines of a long list never pile up.
    const int window = std::min(kSpreadWorkers, pool_.size());
    return spreadWorkers(homeOf(model), window, pool_.size(), pool_.workersHolding(model), lines);
}

void TesseractLineReader::read(std::vector<LineJob>& jobs, std::vector<Task> tasks, bool spread) {
    // Lines read ahead are taken as they are.
    std::vector<Task> ahead;
    if (ahead_)
        std::erase_if(tasks, [&](const Task& t) {
            if (!ahead_->has(t.first, t.second)) return false;
            ahead.push_back(t);
            return true;
        });
    // A model's lines one after another: a worker keeps two engines, and lines of three models taking
    // turns on it would start an engine for nearly every line.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [&](const Task& a, const Task& b) { return models_.indexOf(a.second) < models_.indexOf(b.second); });
    std::vector<ModelReading> results(tasks.size());
    std::vector<std::future<void>> running;
    std::map<QString, std::vector<int>> workers;
    for (const auto& [job, model] : tasks)
        if (!workers.count(model))
            workers[model] = workersFor(model, std::size_t(std::count_if(tasks.begin(), tasks.end(),
                                                                        [&](const Task& t) { return t.second == model; })),
                                        spread);
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        const QRect area = jobs[tasks[t].first].area;
        const QString model = tasks[t].second;
        const std::vector<int>& over = workers[model];
        running.push_back(pool_.run(over[t % over.size()], model, [this, &results, t, area, model](tesseract::TessBaseAPI* engine) {
            results[t] = readLine(engine, model, ink_, area);
        }));
    }
    QElapsedTimer clock;
    clock.start();
    TesseractEnginePool::waitForAll(running);
    if (qEnvironmentVariableIsSet("LUMAVEIL_RECOGNITION_TIMING")) {
        for (const auto& [model, over] : workers)
            std::fprintf(stderr, "    %s: %d lines on %d workers\n", qPrintable(model),
                         int(std::count_if(tasks.begin(), tasks.end(), [&](const Task& t) { return t.second == model; })), int(over.size()));
        std::fprintf(stderr, "    read %lld ms (%d ahead)\n", clock.elapsed(), int(ahead.size()));
    }
    const auto keep = [&jobs](const Task& task, ModelReading reading) {
        LineJob& job = jobs[task.first];
        job.readings[task.second] = std::move(reading.line);
        job.spelled[task.second] = reading.spelled;
    };
    for (std::size_t t = 0; t < tasks.size(); ++t) keep(tasks[t], std::move(results[t]));
    for (const Task& t : ahead)
        if (ahead_->has(t.first, t.second)) keep(t, ahead_->take(t.first, t.second));
}

void TesseractLineReader::stopReadingAhead() {
    if (ahead_) ahead_->stop();
}

void TesseractLineReader::prestart(const QString& model, std::size_t lines) {
    // Nothing waits for these: a started engine is all they leave.
    for (int w : workersFor(model, lines, true)) pool_.run(w, model, [](tesseract::TessBaseAPI*) {});
}

SpelledLetters TesseractLineReader::spell(const QString& model, const QStringList& words) {
    SpelledLetters spelled;
    // Before the lines waiting on that worker: it decides whether they are wanted.
    const std::vector<int> holding = pool_.workersHoldingNow(model);
    pool_.run(holding.empty() ? homeOf(model) : holding.front(), model, [&](tesseract::TessBaseAPI* engine) {
        spelled = dictionaryLetters(engine, words);
    }, true).get();
    return spelled;
}

}  // namespace platform
