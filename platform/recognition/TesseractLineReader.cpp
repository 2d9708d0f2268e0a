#include "TesseractLineReader.h"

#include "InkImages.h"
#include "LineLayout.h"
#include "recognition/RecognitionModels.h"
#include "TesseractEnginePool.h"
#include "TesseractReading.h"
#include "WordFixUps.h"
#include "WordSpacing.h"

#include <tesseract/baseapi.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <future>
#include <map>
#include <set>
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
// A line takes about this long to read per line height of its width, and this long besides.
constexpr double kMsPerAspect = 2.0;
constexpr double kMsPerLine = 1.0;
// An engine put out to start another may be wanted again: this share of its start counts against it.
constexpr double kPutOutShare = 0.5;
// Engines starting side by side slow each other (they share the heap): each start in a batch takes
// this share of a start longer than the one before.
constexpr double kStartCrowding = 0.3;
// Lines are read on a guess only with this many workers: with fewer, a wrong guess holds up a worker
// the screen's own lines are waiting for.
constexpr int kGuessWorkers = 4;
// Korean syllable blocks, and Thai letters, read apart closer than this share of the line height are
// one word; Thai words are parted where a blank this wide lies between their letters.
constexpr double kHangulJoin = 0.2;
constexpr double kThaiJoin = 0.2;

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
        if (stopped_ || stoppedModels_.count(model) || readings_.count({job, model})) return;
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
    }, false, TesseractLineReader::readingMs(area));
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

void TesseractReadAhead::stopAllBut(const QString& kept) {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    std::erase_if(readings_, [&kept](auto& entry) {
        Progress& progress = *entry.second.progress;
        progress.dropped = !progress.begun && entry.first.second != kept;
        return progress.dropped;
    });
}

void TesseractReadAhead::stop(const QString& model) {
    std::lock_guard lock(mutex_);
    stoppedModels_.insert(model);
    std::erase_if(readings_, [&model](auto& entry) {
        if (entry.first.second != model) return false;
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
        joinCloserThan(out.line, kHangulJoin * area.height());
        halfWidthLatin(out.line);
    }
    if (RecognitionModels::of(model).script == Script::Thai) {
        joinCloserThan(out.line, kThaiJoin * area.height());
        WordSpacing::splitAtBlanks(out.line, ink, kThaiJoin * area.height());
        for (Word& w : out.line.words) asThaiIsWritten(w);
    }
    out.spelled = dictionaryLetters(engine, wordsOf(out.line));
    return out;
}

void TesseractLineReader::joinCloserThan(RecognizedLine& line, double gap) {
    std::vector<Word> joined;
    for (Word& w : line.words) {
        if (!joined.empty() && w.box.left() - joined.back().box.right() < gap) {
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

void TesseractLineReader::asThaiIsWritten(RecognizedWord& word) {
    constexpr char16_t kNikhahit = 0x0E4D, kSaraAa = 0x0E32, kSaraAm = 0x0E33, kFirstTone = 0x0E48, kLastTone = 0x0E4B;
    const auto spelled = [&](QString text) {
        for (qsizetype i = text.indexOf(QChar(kNikhahit)); i >= 0; i = text.indexOf(QChar(kNikhahit), i)) {
            const bool toned = i + 1 < text.size() && text[i + 1].unicode() >= kFirstTone && text[i + 1].unicode() <= kLastTone;
            const qsizetype aa = i + (toned ? 2 : 1);
            if (aa < text.size() && text[aa] == QChar(kSaraAa)) {
                // The tone mark stays before the vowel, as it is typed.
                text.remove(aa, 1);
                text[i] = QChar(kSaraAm);
                if (toned) std::swap(text[i], text[i + 1]);
            }
            ++i;
        }
        return text;
    };
    // The tall hook of SARA AI MAIMALAI (and of its like) read apart as a quote mark: Thai writes none
    // inside a word.
    const auto hook = [](const QString& t) {
        return t == QLatin1String("'") || t == QLatin1String("`") || t == QStringLiteral("\u2018") || t == QStringLiteral("\u2019");
    };
    QString joined;
    for (const RecognizedSymbol& s : word.symbols) joined += s.text;
    if (joined == word.text && Scripts::scriptOf(word.text) == Script::Thai &&
        std::any_of(word.symbols.begin(), word.symbols.end(), [&](const RecognizedSymbol& s) { return hook(s.text); })) {
        std::erase_if(word.symbols, [&](const RecognizedSymbol& s) { return hook(s.text); });
        word.text.clear();
        for (const RecognizedSymbol& s : word.symbols) word.text += s.text;
    }
    const QString text = spelled(word.text);
    if (text == word.text) return;
    word.text = text;
    // A symbol that leaves its vowel open takes the next in: the two become one letter.
    std::vector<RecognizedSymbol> symbols;
    for (RecognizedSymbol& s : word.symbols) {
        const QString& last = symbols.empty() ? QString() : symbols.back().text;
        const bool open = !last.isEmpty() && (last.endsWith(QChar(kNikhahit)) ||
                                              (last.size() >= 2 && last[last.size() - 2] == QChar(kNikhahit) &&
                                               last.back().unicode() >= kFirstTone && last.back().unicode() <= kLastTone));
        if (open) {
            symbols.back().text += s.text;
            symbols.back().box |= s.box;
        } else {
            symbols.push_back(std::move(s));
        }
    }
    for (RecognizedSymbol& s : symbols) s.text = spelled(s.text);
    word.symbols = std::move(symbols);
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

double TesseractLineReader::readingMs(const QRect& area) {
    return kMsPerAspect * area.width() / std::max(1, area.height()) + kMsPerLine;
}

namespace {
bool pinned(const QString& model) { return RecognitionModels::engineMb(model) > TesseractEnginePool::kLightEnginesMb; }

// A worker's `engines` (most recently used first) once `model`'s reads there; into `putOut` the
// engines its start puts out.
std::vector<QString> startedBefore(std::vector<QString> engines, const QString& model, std::vector<QString>* putOut) {
    if (const auto it = std::find(engines.begin(), engines.end(), model); it != engines.end()) {
        engines.erase(it);
        engines.insert(engines.begin(), model);
        return engines;
    }
    engines.insert(engines.begin(), model);
    while (engines.size() > 1 && !TesseractEnginePool::keptTogether(engines)) {
        if (putOut) putOut->push_back(engines.back());
        engines.pop_back();
    }
    return engines;
}
}  // namespace

std::vector<int> TesseractLineReader::plan(const std::vector<PlannedReading>& readings,
                                           std::vector<std::vector<QString>> held,
                                           const std::function<int(const QString& model)>& homeOf, std::vector<double> busy) {
    const int workers = int(held.size());
    busy.resize(held.size(), 0);
    std::vector<std::vector<QString>> given(held.size());
    std::vector<int> placed;
    const auto has = [](const std::vector<QString>& some, const QString& m) { return std::find(some.begin(), some.end(), m) != some.end(); };
    int starts = 0;
    const auto startOf = [](const QString& m) { return double(RecognitionModels::of(m).startMs); };
    for (const PlannedReading& r : readings) {
        const int home = std::clamp(homeOf(r.model), 0, std::max(0, workers - 1));
        std::vector<int> candidates;
        for (int k = 0; k < workers; ++k) {
            const auto w = std::size_t((home + k) % workers);
            std::vector<QString> both = given[w];
            both.push_back(r.model);
            if (pinned(r.model) ? has(held[w], r.model) : has(given[w], r.model) || TesseractEnginePool::keptTogether(both))
                candidates.push_back(int(w));
        }
        if (candidates.empty()) candidates.push_back(home);
        int best = -1;
        double bestScore = 0, bestEnd = 0;
        for (int w : candidates) {
            double end = busy[std::size_t(w)] + r.ms, score = 0;
            if (!has(held[std::size_t(w)], r.model)) {
                std::vector<QString> putOut;
                startedBefore(held[std::size_t(w)], r.model, &putOut);
                end += startOf(r.model) * (1 + kStartCrowding * starts);
                for (const QString& m : putOut) score += kPutOutShare * startOf(m);
            }
            score += end;
            if (best < 0 || score < bestScore) {
                best = w;
                bestScore = score;
                bestEnd = end;
            }
        }
        const auto w = std::size_t(best);
        if (!has(held[w], r.model)) ++starts;
        held[w] = startedBefore(held[w], r.model, nullptr);
        if (!has(given[w], r.model)) given[w].push_back(r.model);
        busy[w] = bestEnd;
        placed.push_back(best);
    }
    return placed;
}

bool TesseractLineReader::guessesPay() const { return pool_.size() >= kGuessWorkers; }

void TesseractLineReader::read(std::vector<LineJob>& jobs, std::vector<Task> tasks, std::vector<Task> guesses) {
    const auto keep = [&jobs](const Task& task, ModelReading reading) {
        LineJob& job = jobs[task.first];
        job.readings[task.second] = std::move(reading.line);
        job.spelled[task.second] = reading.spelled;
    };
    // Lines read on a guess, and lines read ahead, are taken as they are.
    std::erase_if(tasks, [&](const Task& t) {
        auto node = guessed_.extract(t);
        if (node.empty()) return false;
        keep(t, std::move(node.mapped()));
        return true;
    });
    std::vector<Task> ahead;
    if (ahead_)
        std::erase_if(tasks, [&](const Task& t) {
            if (!ahead_->has(t.first, t.second)) return false;
            ahead.push_back(t);
            return true;
        });
    if (!guessesPay()) guesses.clear();
    std::erase_if(guesses, [&](const Task& g) {
        return jobs[g.first].hasReading(g.second) || guessed_.count(g) || (ahead_ && ahead_->has(g.first, g.second)) ||
               std::find(tasks.begin(), tasks.end(), g) != tasks.end();
    });
    // A model's lines one after another, the longest first: a worker keeps few engines, and lines of
    // several models taking turns on it would start an engine for nearly every line. The models that
    // read only where they are started go first: the others fill in around them. Guesses go last,
    // where the batch leaves room.
    const auto inOrder = [&](std::vector<Task>& some) {
        std::stable_sort(some.begin(), some.end(), [&](const Task& a, const Task& b) {
            if (pinned(a.second) != pinned(b.second)) return pinned(a.second);
            const auto ma = models_.indexOf(a.second), mb = models_.indexOf(b.second);
            return ma != mb ? ma < mb : readingMs(jobs[a.first].area) > readingMs(jobs[b.first].area);
        });
    };
    inOrder(tasks);
    inOrder(guesses);
    const std::size_t asked = tasks.size();
    tasks.insert(tasks.end(), guesses.begin(), guesses.end());
    std::vector<PlannedReading> planned;
    for (const auto& [job, model] : tasks) planned.push_back({model, readingMs(jobs[job].area)});
    // Planned on what the workers will hold once their work given before is done, and how long that
    // takes: they are not waited for.
    std::vector<std::vector<QString>> held;
    std::vector<double> busy;
    for (TesseractEnginePool::Outlook& o : pool_.outlook()) {
        held.push_back(std::move(o.engines));
        busy.push_back(o.ms);
    }
    const std::vector<int> placed =
        tasks.empty() ? std::vector<int>{} : plan(planned, std::move(held), [this](const QString& m) { return homeOf(m); }, busy);
    std::vector<ModelReading> results(tasks.size());
    std::vector<std::future<void>> running;
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        const QRect area = jobs[tasks[t].first].area;
        const QString model = tasks[t].second;
        running.push_back(pool_.run(placed[t], model, [this, &results, t, area, model](tesseract::TessBaseAPI* engine) {
            results[t] = readLine(engine, model, ink_, area);
        }, false, planned[t].ms));
    }
    QElapsedTimer clock;
    clock.start();
    TesseractEnginePool::waitForAll(running);
    if (qEnvironmentVariableIsSet("LUMAVEIL_RECOGNITION_TIMING")) {
        std::map<QString, std::set<int>> over;
        for (std::size_t t = 0; t < tasks.size(); ++t) over[tasks[t].second].insert(placed[t]);
        for (const auto& [model, workers] : over)
            std::fprintf(stderr, "    %s: %d lines on %d workers\n", qPrintable(model),
                         int(std::count_if(tasks.begin(), tasks.end(), [&](const Task& t) { return t.second == model; })), int(workers.size()));
        std::fprintf(stderr, "    read %lld ms (%d ahead, %d guessed)\n", clock.elapsed(), int(ahead.size()),
                     int(tasks.size() - asked));
    }
    for (std::size_t t = 0; t < asked; ++t) keep(tasks[t], std::move(results[t]));
    for (std::size_t t = asked; t < tasks.size(); ++t) guessed_[tasks[t]] = std::move(results[t]);
    for (const Task& t : ahead)
        if (ahead_->has(t.first, t.second)) keep(t, ahead_->take(t.first, t.second));
}

void TesseractLineReader::stopReadingAhead(const QString& kept) {
    if (ahead_) ahead_->stopAllBut(kept);
}

void TesseractLineReader::prestart(const QString& model, std::size_t lines) {
    // Nothing waits for these: a started engine is all they leave.
    const int window = std::min(kSpreadWorkers, pool_.size());
    for (int w : spreadWorkers(homeOf(model), window, pool_.size(), pool_.workersHolding(model), lines))
        pool_.run(w, model, [](tesseract::TessBaseAPI*) {});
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
