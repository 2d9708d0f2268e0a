#include "TesseractTextRecognizer.h"

#include "Console.h"
#include "Grayscale.h"
#include "RecognitionLanguages.h"
#include "InkCover.h"
#include "LineLayout.h"
#include "LineReaderChoice.h"
#include "NeuralLineReader.h"
#include "RecognizedLine.h"
#include "TextLineDetector.h"
#include "TesseractEnginePool.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>

namespace platform {
namespace {

// Screenshots carry no resolution; without one Tesseract guesses and logs about it.
constexpr int kResolution = 300;
// Recognition workers: each holds engines of its own (tens of megabytes each, at most two).
constexpr int kMostWorkers = 6;
// Bands thinner than this cost more in engine overhead than they save.
constexpr int kMinBandHeight = 200;
// A blank row has at most this many sharp steps (bubble and card borders); text has many more.
constexpr int kEdgeStep = 32;
constexpr int kMaxRowEdges = 6;
// Cut only inside a run of blank rows at least this tall, in its middle, so no glyph tip is cut.
constexpr int kMinGap = 4;
// Second-pass triggers and margins, in Tesseract's 0..100 confidence.
constexpr double kUnsureWord = 35;
constexpr double kBadLine = 60;
constexpr double kSameScriptMargin = 3;
constexpr double kOtherScriptMargin = 10;
constexpr double kMinWordConfidence = 40;
// A line read as fewer letters and digits than this is an icon or a mark, not text of another script.
constexpr int kMinForeignLine = 5;
// A re-reading below this is noise (icons read as ideographs), whatever the first pass said.
constexpr double kMinReplacement = 85;
// Background window (pixels, odd) and contrast stretch of the ink normalisation.
constexpr int kBackgroundWindow = 41;
constexpr double kInkGain = 1.5;
// A background step above this within this reach (pixels) marks a panel border.
constexpr int kBorderStep = 40;
constexpr int kBorderReach = 5;

using Symbol = RecognizedSymbol;
using Word = RecognizedWord;
using Line = RecognizedLine;

// A line where the neural reader saw this many ideographs is Chinese, Japanese or Korean (one is
// as often an icon).
constexpr int kIdeographicLine = 2;
// Engines kept started between screens, in engines of an alphabet's model (engineWeight): the list's
// first model on every worker and a few more.
constexpr int kKeptEngineWeight = 9;

// What a model's engine weighs in memory, in engines of an alphabet's model (about 15 MB): the
// Chinese and Japanese models hold thousands of characters and weigh about three.
int engineWeight(const QString& model) {
    return model.startsWith(QLatin1String("chi_")) || model == QLatin1String("jpn") ? 3 : 1;
}

// Jobs hold references into the caller's frame: every one must finish before the caller may
// return or unwind, even when one of them failed. The first failure is rethrown after all.
void waitForAll(std::vector<std::future<void>>& jobs) {
    std::exception_ptr first;
    for (auto& job : jobs) {
        try {
            job.get();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

QString takeText(char* text) {
    QString s = QString::fromUtf8(text ? text : "");
    delete[] text;
    return s;
}

QRect boxAt(const tesseract::ResultIterator& it, tesseract::PageIteratorLevel level, QPoint offset) {
    int l = 0, t = 0, r = 0, b = 0;
    if (!it.BoundingBox(level, &l, &t, &r, &b)) return {};
    return QRect(l, t, r - l, b - t).translated(offset);
}

using LineLayout::inkBox;

// Reads `gray` (Grayscale8) and returns its lines with boxes moved by `offset` and clipped to `bounds`.
std::vector<Line> readLines(tesseract::TessBaseAPI* engine, const QImage& gray, QPoint offset,
                            tesseract::PageSegMode mode, const QRect& bounds) {
    std::vector<Line> lines;
    if (!engine || gray.isNull()) return lines;
    engine->SetPageSegMode(mode);
    engine->SetImage(gray.constBits(), gray.width(), gray.height(), 1, static_cast<int>(gray.bytesPerLine()));
    engine->SetSourceResolution(kResolution);
    if (engine->Recognize(nullptr) == 0) {
        std::unique_ptr<tesseract::ResultIterator> it(engine->GetIterator());
        if (it) {
            Word* word = nullptr;
            do {
                if (it->Empty(tesseract::RIL_SYMBOL)) continue;
                if (lines.empty() || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
                    lines.push_back({boxAt(*it, tesseract::RIL_TEXTLINE, offset) & bounds, {}});
                    word = nullptr;
                }
                if (!word || it->IsAtBeginningOf(tesseract::RIL_WORD)) {
                    Word w;
                    w.text = takeText(it->GetUTF8Text(tesseract::RIL_WORD));
                    w.box = boxAt(*it, tesseract::RIL_WORD, offset) & bounds;
                    w.confidence = it->Confidence(tesseract::RIL_WORD);
                    lines.back().words.push_back(std::move(w));
                    word = &lines.back().words.back();
                }
                word->symbols.push_back({takeText(it->GetUTF8Text(tesseract::RIL_SYMBOL)),
                                         boxAt(*it, tesseract::RIL_SYMBOL, offset) & bounds});
            } while (it->Next(tesseract::RIL_SYMBOL));
        }
    }
    engine->Clear();
    // The LSTM places a word of one character loosely (often twice its height); the ink is exact.
    // Its ink is looked for between its neighbours.
    for (Line& line : lines)
        for (std::size_t i = 0; i < line.words.size(); ++i) {
            Word& w = line.words[i];
            if (w.symbols.size() != 1) continue;
            const QRect around = w.box.united(line.box);
            int left = w.box.left() - w.box.height(), right = w.box.right() + w.box.height();
            if (i > 0) left = std::max(left, line.words[i - 1].box.right() + 1);
            if (i + 1 < line.words.size()) right = std::min(right, line.words[i + 1].box.left() - 1);
            const QRect area(QPoint(left, around.top()), QPoint(right, around.bottom()));
            const QRect ink = inkBox(gray, area.translated(-offset)).translated(offset);
            if (!ink.isEmpty()) w.box = w.symbols.front().box = ink;
        }
    for (Line& line : lines)
        std::erase_if(line.words, [](const Word& w) { return w.text.trimmed().isEmpty() || w.box.isEmpty(); });
    std::erase_if(lines, [](const Line& l) { return l.words.empty(); });
    return lines;
}

int rowEdges(const QImage& gray, int y) {
    const uchar* row = gray.constScanLine(y);
    int edges = 0;
    for (int x = 1; x < gray.width(); ++x)
        if (std::abs(int(row[x]) - int(row[x - 1])) > kEdgeStep) ++edges;
    return edges;
}

// A copy of `area` with `pad` pixels of its own edge repeated around it: Tesseract wants a margin,
// and repeating the edge adds no new ink. Where the area meets the picture's edge a glyph may touch
// it, and repeating that would draw a bar: with `paper` given, those sides are padded with it.
QImage paddedCopy(const QImage& gray, const QRect& area, int pad, std::optional<uchar> paper = std::nullopt) {
    QImage out(area.width() + 2 * pad, area.height() + 2 * pad, QImage::Format_Grayscale8);
    const QRect bounds = gray.rect();
    auto blank = [&](int sx, int sy) {
        return paper && ((sx < area.left() && area.left() == bounds.left()) ||
                         (sx > area.right() && area.right() == bounds.right()) ||
                         (sy < area.top() && area.top() == bounds.top()) ||
                         (sy > area.bottom() && area.bottom() == bounds.bottom()));
    };
    for (int y = 0; y < out.height(); ++y) {
        const int sy = area.top() + y - pad;
        const uchar* src = gray.constScanLine(std::clamp(sy, area.top(), area.bottom()));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            const int sx = area.left() + x - pad;
            dst[x] = blank(sx, sy) ? *paper : src[std::clamp(sx, area.left(), area.right())];
        }
    }
    return out;
}

// Text dark on white whatever its panel: the local background is a median over a window wider than
// any stroke (edge-preserving, so bubble and card borders stay put) and each pixel becomes its
// distance from it, stretched. White on blue, grey on black and black on white all come out as dark
// ink on white paper, which Tesseract's one global threshold then separates; on the raw screenshot a
// coloured bubble and its text would merge into one blob. A dark screenshot is thereby inverted too.
QImage normalisedInk(const QImage& gray) {
    cv::Mat src(gray.height(), gray.width(), CV_8UC1, const_cast<uchar*>(gray.constBits()),
                static_cast<std::size_t>(gray.bytesPerLine()));
    cv::Mat background;
    cv::medianBlur(src, background, kBackgroundWindow);
    QImage out(gray.size(), QImage::Format_Grayscale8);
    cv::Mat dst(out.height(), out.width(), CV_8UC1, out.bits(), static_cast<std::size_t>(out.bytesPerLine()));
    cv::absdiff(src, background, dst);
    dst.convertTo(dst, CV_8UC1, -kInkGain, 255);
    // Along a panel's border the background steps, and the anti-aliased border (with the median's
    // rounded corners) would read as a thin "(" beside the first word. Text keeps clear of borders.
    cv::Mat step;
    cv::morphologyEx(background, step, cv::MORPH_GRADIENT,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(kBorderReach, kBorderReach)));
    dst.setTo(255, step > kBorderStep);
    return out;
}

QString scriptOf(const QString& model) {
    static const QStringList latin{"eng", "fra", "ita", "deu", "spa", "por", "vie"};
    if (latin.contains(model)) return QStringLiteral("Latin");
    if (model.startsWith(QLatin1String("chi_"))) return QStringLiteral("Han");
    if (model == QLatin1String("rus") || model == QLatin1String("ukr")) return QStringLiteral("Cyrillic");
    return model;  // jpn, kor, tha and anything else stand alone
}

// Models that read nearly the same letters: the first tells whether a line is in their script, the
// rest are tried only there. Chinese and Japanese differ too much (kana) to stand in for each other.
QString familyOf(const QString& model) { return model.startsWith(QLatin1String("chi_")) ? model : scriptOf(model); }

// A line's box with a little room around it, for reading it again on its own.
QRect lineArea(const QRect& box, const QRect& bounds) {
    const int padY = std::max(3, box.height() / 5);
    return box.adjusted(-box.height() / 2, -padY, box.height() / 2, padY) & bounds;
}

QRectF normalised(const QRect& box, double width, double height) {
    return {box.x() / width, 1.0 - (box.y() + box.height()) / height, box.width() / width, box.height() / height};
}

TextObservation observationFor(const Line& line, double width, double height) {
    struct Piece {
        qsizetype start, end;
        QRectF box;
        std::vector<std::pair<qsizetype, QRectF>> symbols;  // start of each symbol, its box
    };
    auto pieces = std::make_shared<std::vector<Piece>>();
    QString text;
    double confidence = 0;
    for (const Word& w : line.words) {
        if (!text.isEmpty()) text += QLatin1Char(' ');
        Piece piece{text.size(), text.size() + w.text.size(), normalised(w.box, width, height), {}};
        qsizetype at = piece.start;
        for (const Symbol& s : w.symbols) {
            piece.symbols.emplace_back(at, normalised(s.box, width, height));
            at += s.text.size();
        }
        text += w.text;
        confidence += w.confidence;
        pieces->push_back(std::move(piece));
    }
    confidence /= 100.0 * static_cast<double>(line.words.size());

    auto rangeBox = [pieces](qsizetype start, qsizetype end) -> std::optional<QRectF> {
        QRectF united;
        for (const Piece& p : *pieces) {
            if (p.end <= start || p.start >= end) continue;
            if (start <= p.start && end >= p.end) {
                united |= p.box;
                continue;
            }
            // Part of a word: the symbols it touches.
            for (std::size_t i = 0; i < p.symbols.size(); ++i) {
                const qsizetype s0 = p.symbols[i].first;
                const qsizetype s1 = i + 1 < p.symbols.size() ? p.symbols[i + 1].first : p.end;
                if (s1 > start && s0 < end && !p.symbols[i].second.isEmpty()) united |= p.symbols[i].second;
            }
        }
        if (united.isEmpty()) return std::nullopt;
        return united;
    };
    return {normalised(line.box, width, height), {TextCandidate(text, confidence, rangeBox)}};
}

}  // namespace

// Each pass-2 model gets an engine of its own, so a line's re-readings run side by side.
struct TesseractTextRecognizer::Plan {
    QString first;             // pass 1
    QStringList sameScript;    // pass 2 for lines with an unsure word
    QStringList otherScripts;  // pass 2 for badly read lines
    std::vector<QStringList> families;  // otherScripts by family, each in priority order
    bool firstIsLatin = false;
    QStringList later() const { return sameScript + otherScripts; }
};

TesseractTextRecognizer::TesseractTextRecognizer(int workers) {
    if (workers <= 0) workers = std::clamp(QThread::idealThreadCount(), 1, kMostWorkers);
    pool_ = std::make_unique<TesseractEnginePool>(workers);
}

TesseractTextRecognizer::~TesseractTextRecognizer() = default;

QStringList TesseractTextRecognizer::installedModels() {
    std::lock_guard lock(installedMutex_);
    if (!installed_) {
        QStringList models;
        for (const char* probe : {"eng", "osd"}) {
            pool_->run(0, QString::fromLatin1(probe), [&](tesseract::TessBaseAPI* engine) {
                     if (!engine) return;
                     std::vector<std::string> langs;
                     engine->GetAvailableLanguagesAsVector(&langs);
                     for (const auto& l : langs) models.append(QString::fromStdString(l));
                 }).get();
            if (!models.isEmpty()) break;
        }
        models.removeAll(QStringLiteral("osd"));
        installed_ = models;
    }
    return *installed_;
}

void TesseractTextRecognizer::overrideInstalledModels(const QStringList& models) {
    std::lock_guard lock(installedMutex_);
    installed_ = models;
}

std::map<QString, int> TesseractTextRecognizer::startedEngines() { return pool_->engineCounts(); }

QStringList TesseractTextRecognizer::modelsForCodes(const QStringList& codes) {
    const QStringList installed = installedModels();
    QStringList models, seen;
    for (const QString& code : codes) {
        const auto model = tesseractLanguageForCode(code);
        if (!model) {
            consoleLine(QStringLiteral("DEBUG: unknown recognition language %1 skipped").arg(code));
            continue;
        }
        if (seen.contains(*model)) continue;
        seen.append(*model);
        if (installed.contains(*model))
            models.append(*model);
        else
            consoleLine(QStringLiteral("DEBUG: recognition language %1 skipped: model %2 is not installed").arg(code, *model));
    }
    if (models.isEmpty()) models.append(QStringLiteral("eng"));
    return models;
}

TesseractTextRecognizer::Plan TesseractTextRecognizer::planFor(const QStringList& models) const {
    Plan plan;
    plan.first = models.front();
    const QString firstScript = scriptOf(plan.first);
    plan.firstIsLatin = firstScript == QLatin1String("Latin");
    for (qsizetype i = 1; i < models.size(); ++i)
        (scriptOf(models[i]) == firstScript ? plan.sameScript : plan.otherScripts).append(models[i]);
    QStringList names;
    for (const QString& model : plan.otherScripts) {
        const QString family = familyOf(model);
        const auto at = names.indexOf(family);
        if (at < 0) {
            names.append(family);
            plan.families.push_back({model});
        } else {
            plan.families[std::size_t(at)].append(model);
        }
    }
    return plan;
}

std::vector<int> TesseractTextRecognizer::bandCuts(const QImage& gray, int bands) {
    const int height = gray.height();
    bands = std::min(bands, height / kMinBandHeight);
    if (bands <= 1) return {};
    std::vector<int> middles;
    int runStart = -1;
    for (int y = 0; y <= height; ++y) {
        const bool blank = y < height && rowEdges(gray, y) <= kMaxRowEdges;
        if (blank && runStart < 0) runStart = y;
        if (!blank && runStart >= 0) {
            if (y - runStart >= kMinGap) middles.push_back((runStart + y) / 2);
            runStart = -1;
        }
    }
    std::vector<int> cuts;
    int last = 0;
    const int window = height / bands / 2;
    for (int k = 1; k < bands; ++k) {
        const int target = k * height / bands;
        int best = -1;
        for (int m : middles) {
            if (m - last < kMinBandHeight / 2 || height - m < kMinBandHeight / 2 || std::abs(m - target) > window)
                continue;
            if (best < 0 || std::abs(m - target) < std::abs(best - target)) best = m;
        }
        if (best > last) {
            cuts.push_back(best);
            last = best;
        }
    }
    return cuts;
}

void TesseractTextRecognizer::warmUp(const QStringList& codes) {
    const QStringList models = modelsForCodes(codes);
    if (detector().isAvailable()) {
        // The reader starts beside the engines; each model's engine where line reading will want it.
        auto readerStarted = std::async(std::launch::async, [this] {
            if (NeuralLineReader* r = reader()) r->start();
        });
        std::vector<std::future<void>> started;
        // The first model everywhere, then each other script's first model on its own worker, as
        // many as stay started between screens; the rest start when a screen needs them.
        for (int w = 0; w < pool_->size(); ++w) started.push_back(pool_->run(w, models.front(), [](auto*) {}));
        int weight = pool_->size() * engineWeight(models.front());
        QStringList families{familyOf(models.front())};
        for (qsizetype i = 1; i < models.size(); ++i) {
            if (families.contains(familyOf(models[i]))) continue;
            families.append(familyOf(models[i]));
            if (weight + engineWeight(models[i]) > kKeptEngineWeight) continue;
            weight += engineWeight(models[i]);
            started.push_back(pool_->run(int(i) % pool_->size(), models[i], [](auto*) {}));
        }
        waitForAll(started);
        readerStarted.get();
        return;
    }
    const Plan plan = planFor(models);
    std::vector<std::future<void>> started;
    for (int w = 0; w < pool_->size(); ++w) started.push_back(pool_->run(w, plan.first, [](auto*) {}));
    const QStringList later = plan.later();
    for (qsizetype i = 0; i < later.size(); ++i)
        started.push_back(pool_->run(static_cast<int>(i + 1), later[i], [](auto*) {}));
    waitForAll(started);
}

TextRecognizer::Result TesseractTextRecognizer::recognize(const QImage& image, const QStringList& codes) {
    if (image.isNull()) return {{}, QStringLiteral("no image")};
    const QStringList models = modelsForCodes(codes);
    Result result = detector().isAvailable() ? recognizeByLines(image, models) : recognizeInBands(image, models);
    // Between screens only the list's first model and the most recently used others stay started.
    pool_->trim(kKeptEngineWeight, [first = models.front()](const QString& languages) {
        return TesseractEnginePool::Worth{engineWeight(languages), languages == first ? 0 : 1};
    });
#ifdef __GLIBC__
    // The workers' heaps keep what a screen's lines freed; handing it back keeps the next screen's
    // peak near the engines' own size.
    malloc_trim(0);
#endif
    return result;
}

TextRecognizer::Result TesseractTextRecognizer::recognizeInBands(const QImage& image, const QStringList& models) {
    const Plan plan = planFor(models);
    QImage gray = toGray(image);
    const QRect bounds = gray.rect();

    // Pass 1: bands in parallel with the first language.
    std::vector<int> edges{0};
    for (int cut : bandCuts(gray, pool_->size())) edges.push_back(cut);
    edges.push_back(gray.height());

    std::vector<std::vector<Line>> bandLines(edges.size() - 1);
    std::vector<std::future<void>> jobs;
    std::atomic<bool> engineMissing = false;  // set by several workers
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        const QRect area(0, edges[b], gray.width(), edges[b + 1] - edges[b]);
        constexpr int pad = 8;
        jobs.push_back(pool_->run(static_cast<int>(b), plan.first, [&, b, area](tesseract::TessBaseAPI* engine) {
            if (!engine) {
                engineMissing = true;
                return;
            }
            bandLines[b] = readLines(engine, normalisedInk(paddedCopy(gray, area, pad)), area.topLeft() - QPoint(pad, pad),
                                     tesseract::PSM_AUTO, bounds);
        }));
    }
    waitForAll(jobs);
    if (engineMissing) return {{}, QStringLiteral("text recognition could not start the model %1").arg(plan.first)};

    std::vector<Line> lines;
    for (auto& band : bandLines)
        for (Line& line : band) lines.push_back(std::move(line));

    // Pass 2: doubtful lines read again, one line at a time, by the other models.
    struct Retry {
        std::size_t line;
        QString model;
        double margin;
        std::vector<Line> result;
        Line reading() const {
            Line joined;
            for (const Line& l : result)
                for (const Word& w : l.words) {
                    joined.words.push_back(w);
                    joined.box |= w.box;
                }
            return joined;
        }
    };
    const QStringList order = plan.later();
    auto runAll = [&](std::vector<Retry>& retries) {
        std::vector<std::future<void>> running;
        for (Retry& retry : retries) {
            const QRect area = lineArea(lines[retry.line].box, bounds);
            const int pad = std::max(8, area.height() / 3);
            // Every pass-2 model has one engine, on a worker of its own where there are enough.
            const int worker = static_cast<int>(order.indexOf(retry.model)) + 1;
            running.push_back(pool_->run(worker, retry.model, [&, area, pad](tesseract::TessBaseAPI* engine) {
                retry.result = readLines(engine, normalisedInk(paddedCopy(gray, area, pad)),
                                         area.topLeft() - QPoint(pad, pad), tesseract::PSM_SINGLE_LINE, bounds);
            }));
        }
        waitForAll(running);
    };
    // Per line, the reading to keep: the first pass's unless a re-reading beats it by its margin.
    std::vector<double> best(lines.size());
    std::vector<std::optional<Line>> replacement(lines.size());
    std::vector<QString> winner(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) best[i] = lines[i].meanConfidence();
    auto choose = [&](const std::vector<Retry>& retries) {
        for (const Retry& retry : retries) {
            Line reading = retry.reading();
            if (reading.words.empty()) continue;
            const double score = reading.meanConfidence() - retry.margin;
            if (score > best[retry.line] && reading.meanConfidence() >= kMinReplacement) {
                best[retry.line] = score;
                replacement[retry.line] = std::move(reading);
                winner[retry.line] = retry.model;
            }
        }
    };

    // Same script: lines with an unsure word, by each of the script's other models.
    // Other scripts: badly read lines, first by one model per script family; then, where a family
    // wins, by the rest of that family.
    std::vector<Retry> first;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].hasUnsureWord(kUnsureWord) && lines[i].alphanumerics() >= kMinForeignLine)
            for (const QString& model : plan.sameScript) first.push_back({i, model, kSameScriptMargin, {}});
        const bool misread = plan.firstIsLatin && lines[i].looksMisread();
        if ((lines[i].meanConfidence() < kBadLine || misread) && lines[i].alphanumerics() >= kMinForeignLine)
            for (const QStringList& family : plan.families) first.push_back({i, family.front(), kOtherScriptMargin, {}});
    }
    runAll(first);
    choose(first);
    std::vector<Retry> second;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (const QStringList& family : plan.families)
            if (family.size() > 1 && winner[i] == family.front())
                for (qsizetype m = 1; m < family.size(); ++m) second.push_back({i, family[m], kSameScriptMargin, {}});
    runAll(second);
    choose(second);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (replacement[i]) lines[i] = std::move(*replacement[i]);

    // Sans-serif fonts make the pronoun I a bare bar, which the English model reads as "|".
    for (Line& line : lines) {
        const bool prose = std::any_of(line.words.begin(), line.words.end(), [](const Word& w) {
            return std::any_of(w.text.begin(), w.text.end(), [](QChar c) { return c.isLetter(); });
        });
        for (Word& w : line.words)
            if (prose && plan.first == QLatin1String("eng") && w.text == QLatin1String("|") &&
                w.box.height() <= line.box.height())
                w.text = QStringLiteral("I");
    }
    // Icons and chart marks come back as short words of low confidence.
    for (Line& line : lines) std::erase_if(line.words, [](const Word& w) { return w.confidence < kMinWordConfidence; });
    std::erase_if(lines, [](const Line& l) { return l.words.empty(); });
    InkCover::coverWords(lines, gray);
    Result result;
    const double width = image.width(), height = image.height();
    for (const Line& line : lines) result.observations.push_back(observationFor(line, width, height));
    return result;
}


// ---- Two stages: a neural line detector, then a reader per line ----

namespace {
// Lines whose script is read first by every family, to tell the screen's script and language.
constexpr std::size_t kSampleLines = 4;
// A line the neural reader read as at most this many letters and digits, below this mean
// probability, is an icon unless Tesseract reads it at least this surely (0..100).
constexpr int kIconLetters = 2;
constexpr double kIconDoubt = 0.9;
constexpr double kSureOfIcon = 80;
// The screen's language is read on as many workers as this weight allows (all for an alphabet, two
// for Chinese or Japanese).
constexpr int kSpreadWeight = 6;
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
// The list's first language is the screen's without a comparison when its dictionary knows this
// share of the letters the neural reader read, out of at least this many.
constexpr double kFirstLanguageShare = 0.75;
constexpr int kMinSpelledLetters = 40;
// English when first takes the share only where the neural reader saw at most this share of
// accented letters ("café"; it reads some accents of other languages).
constexpr double kEnglishAccents = 0.01;
// Another language of the family replaces the list's first when its dictionary spells this many
// times its letters, and this many letters more.
constexpr double kOtherLanguageRatio = 1.25;
constexpr int kOtherLanguageLetters = 5;
// ... or when its dictionary knows accented words of this many letters and at least as many
// letters in all.
constexpr int kMinAccentedLetters = 3;
// A settled line tells the screen's language when it holds this many letters and digits.
constexpr int kMinLanguageLetters = 8;
// When the neural reader kept lines holding this share of the screen's letters, the screen is in
// their script and the other lines are taken to be too (accents it has no classes for).
constexpr double kSettledShare = 0.6;
// Another model's reading replaces the chosen one when it is this much surer (0..100).
constexpr double kOtherModelMargin = 10;
// Another script's reading must beat the screen's by this much.
constexpr double kForeignScriptMargin = 20;
// A re-reading of a neural line in the screen's language is kept when this sure (0..100).
constexpr double kSureAccented = 75;
constexpr double kSureOwnScript = 60;
// Korean syllable blocks read apart closer than this share of the line height are one word.
constexpr double kHangulJoin = 0.2;
// A reading of the screen's language below this is tried by the other scripts too.
constexpr double kDoubtfulLine = 60;
// A plain-Latin neural reading this sure (mean probability) stands on a screen in plain letters,
// and keeps other scripts' readings off its line.
constexpr double kNeuralPlainMean = 0.8;
// A neural reading this sure (mean probability) tells where a line's word spaces are.
constexpr double kSpacesMean = 0.75;
// Tesseract ran a line's words together when it read this many fewer than the neural reader.
constexpr std::size_t kRunTogether = 2;
// Neural words below this (0..100) are noise: icons, chart marks.
constexpr double kMinNeuralWord = 50;

// Confidence of a reading, each word weighted by its letters and digits (0..100).
double weightedConfidence(const Line& line) {
    double sum = 0, weight = 0;
    for (const Word& w : line.words) {
        const double n = std::max<qsizetype>(1, std::count_if(w.text.begin(), w.text.end(),
                                                             [](QChar c) { return c.isLetterOrNumber(); }));
        sum += w.confidence * n;
        weight += n;
    }
    return weight > 0 ? sum / weight : 0;
}

Line joined(const std::vector<Line>& lines) {
    Line out;
    for (const Line& l : lines)
        for (const Word& w : l.words) {
            out.words.push_back(w);
            out.box |= w.box;
        }
    return out;
}

bool isIdeographic(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x3040 && c <= 0x30FF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF);
}

int ideographs(const QString& text) {
    int n = 0;
    for (char32_t c : text.toUcs4()) n += isIdeographic(c) ? 1 : 0;
    return n;
}

// On a screen of another script, a line that is one or two Chinese, Japanese or Korean characters
// alone is an icon read as text.
void dropLoneIdeographs(std::vector<Line>& lines) {
    int all = 0, cjk = 0;
    for (const Line& l : lines)
        for (const Word& w : l.words) {
            for (QChar c : w.text) all += c.isLetterOrNumber() ? 1 : 0;
            cjk += ideographs(w.text);
        }
    if (all == 0 || cjk * 5 >= all) return;
    std::erase_if(lines, [](const Line& l) {
        int letters = 0, cjkHere = 0;
        for (const Word& w : l.words) {
            for (QChar c : w.text) letters += c.isLetterOrNumber() ? 1 : 0;
            cjkHere += ideographs(w.text);
        }
        return cjkHere > 0 && letters <= 2;
    });
}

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

bool isIdeographicModel(const QString& model) {
    return model.startsWith(QLatin1String("chi_")) || model == QLatin1String("jpn") || model == QLatin1String("kor");
}

int alphanumericsOf(const QString& text) {
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); }));
}

int lettersOf(const QString& text) {
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }));
}

// A word's letters between its outer non-letters, or nothing when fewer than three or when other
// characters than an apostrophe or a hyphen fall between them.
QString spellingCore(const QString& word) {
    qsizetype from = 0, to = word.size();
    while (from < to && !word[from].isLetter()) ++from;
    while (to > from && !word[to - 1].isLetter()) --to;
    const QString core = word.mid(from, to - from);
    // A hash, a path or an address is no word of any language.
    if (std::any_of(core.begin(), core.end(), [](QChar c) { return !c.isLetter() && c != QLatin1Char('\'') && c != QLatin1Char('-'); }))
        return QString();
    return lettersOf(core) >= 3 ? core : QString();
}

QString alphanumericPart(const QString& text) {
    QString part;
    for (QChar c : text)
        if (c.isLetterOrNumber()) part += c;
    return part;
}

// Of the letters in `words` of at least three letters, those `engine`'s dictionary knows, and of
// those the letters of words with an accented letter.
struct Known {
    int letters = 0;
    int known = 0;
    int accented = 0;
};
Known dictionaryLetters(tesseract::TessBaseAPI* engine, const QStringList& words) {
    Known counted;
    for (const QString& w : words) {
        const QString core = spellingCore(w);
        if (core.isEmpty()) continue;
        counted.letters += lettersOf(core);
        if (!engine || !engine->IsValidWord(core.toUtf8().constData())) continue;
        counted.known += lettersOf(core);
        if (std::any_of(core.begin(), core.end(), [](QChar c) { return c.unicode() > 0x7f; }))
            counted.accented += lettersOf(core);
    }
    return counted;
}

Known dictionaryLetters(tesseract::TessBaseAPI* engine, const Line& line) {
    QStringList words;
    for (const Word& w : line.words) words.append(w.text);
    return dictionaryLetters(engine, words);
}

// Accents from `accented` (Tesseract in the screen's language) on the words of `line` (the neural
// reader's, which has no accents): a word takes the accented spelling of the word over it that
// spells its letters, whole or inside a longer misreading ("cđến" lends "đến"). Words and boxes
// stay the neural reader's, so a title Tesseract reads unsurely loses no word for an accent.
void takeAccents(Line& line, const Line& accented) {
    for (Word& w : line.words) {
        const QString mine = w.text.normalized(QString::NormalizationForm_C);
        const QString base = LineLayout::baseLetters(mine);
        if (base.size() < kMinAccentLetters) continue;
        for (const Word& t : accented.words) {
            if (t.confidence < kMinAccentWord) continue;
            const QRect overlap = t.box & w.box;
            if (overlap.isEmpty() || overlap.width() * 2 < std::min(t.box.width(), w.box.width())) continue;
            const QString spelled = t.text.normalized(QString::NormalizationForm_C);
            const qsizetype at = LineLayout::baseLetters(spelled).indexOf(base);
            if (at < 0) continue;
            // Case stays the neural reader's; the accents come from Tesseract.
            QString taken;
            for (qsizetype k = 0; k < base.size(); ++k) {
                const QChar c = spelled.at(at + k);
                taken += mine.at(k).isUpper() ? c.toUpper() : mine.at(k).isLower() ? c.toLower() : c;
            }
            if (taken != mine) LineLayout::respell(w, taken);
            break;
        }
    }
}

// Characters the neural reader gave once where Tesseract, reading the same word surely, gives them
// twice ("https:/" for "https://"): its output can't repeat a character without a blank between.
void takeRepeats(Line& line, const Line& other) {
    for (Word& w : line.words)
        for (const Word& t : other.words) {
            if (t.confidence < kSureOfRepeat) continue;
            const QRect overlap = t.box & w.box;
            if (overlap.isEmpty() || overlap.width() * 2 < std::min(t.box.width(), w.box.width())) continue;
            if (LineLayout::withRepeatsRestored(w, t.text)) break;
        }
}

QString familyKey(const QString& model) {
    if (model.startsWith(QLatin1String("chi_"))) return model;
    return scriptOf(model);
}

// Letters of `line` in the script `model` reads: Hangul syllables for Korean (a lone jamo is a
// circle or a dot read as one), Chinese characters (and kana for Japanese), Cyrillic, Thai letters.
int ownScriptLetters(const Line& line, const QString& model) {
    using Script = LineReaderChoice::Script;
    int count = 0;
    for (const Word& w : line.words)
        for (char32_t c : w.text.toUcs4()) {
            if (!QChar::isLetter(c)) continue;
            const Script script = LineReaderChoice::scriptOf(QString::fromUcs4(&c, 1));
            if (model == QLatin1String("kor")) count += c >= 0xAC00 && c <= 0xD7A3 ? 1 : 0;
            else if (model == QLatin1String("jpn")) count += script == Script::Kana || script == Script::Han ? 1 : 0;
            else if (model.startsWith(QLatin1String("chi_"))) count += script == Script::Han ? 1 : 0;
            else if (model == QLatin1String("tha")) count += script == Script::Thai ? 1 : 0;
            else if (familyKey(model) == QLatin1String("Cyrillic")) count += script == Script::Cyrillic ? 1 : 0;
            else count += script == Script::PlainLatin || script == Script::AccentedLatin ? 1 : 0;
        }
    return count;
}
}  // namespace

struct TesseractTextRecognizer::LineJob {
    QRect area;
    std::optional<NeuralLineReader::Reading> neural;
    Line line;
    bool settled = false;
    std::map<QString, Line> readings;  // by Tesseract model
    std::map<QString, int> known;      // by model: letters of its reading in words of its dictionary
    std::map<QString, int> accented;   // by model: of those, letters of words with accents
};

TextLineDetector& TesseractTextRecognizer::detector() {
    std::call_once(detectorOnce_, [this] {
        const QString folder = recognitionModelsFolder();
        detector_ = std::make_unique<TextLineDetector>(
            folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("line-detector.onnx")));
        if (!detector_->isAvailable())
            consoleLine(QStringLiteral("text recognition: no line detector model; reading whole bands instead"));
    });
    return *detector_;
}

NeuralLineReader* TesseractTextRecognizer::reader() {
    std::call_once(readerOnce_, [this] {
        const QString folder = recognitionModelsFolder();
        const QString script = lineReaderScript();
        if (!folder.isEmpty() && QFileInfo(script).isFile())
            reader_ = std::make_unique<NeuralLineReader>(nodeProgram(), script, folder);
    });
    return reader_.get();
}

void TesseractTextRecognizer::readWithTesseract(std::vector<LineJob>& jobs, const QImage& ink,
                                                const QStringList& models) {
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < jobs.size(); ++i)
        if (!jobs[i].settled) pending.push_back(i);
    if (pending.empty() && models.size() < 2) return;
    const QRect bounds = ink.rect();
    const int workers = pool_->size();
    auto modelWorker = [&](const QString& model) { return int(models.indexOf(model)) % workers; };

    // Reads each (line, model) pair; a model's engine lives on its own worker unless `spread`.
    auto readAll = [&](std::vector<std::pair<std::size_t, QString>> tasks, bool spread) {
        // A model's lines one after another: a worker keeps two engines, and lines of three models
        // taking turns on it would start an engine for nearly every line.
        std::stable_sort(tasks.begin(), tasks.end(), [&](const auto& a, const auto& b) {
            return models.indexOf(a.second) < models.indexOf(b.second);
        });
        std::vector<Line> results(tasks.size());
        std::vector<Known> known(tasks.size());
        std::vector<std::future<void>> running;
        for (std::size_t t = 0; t < tasks.size(); ++t) {
            const QRect area = jobs[tasks[t].first].area;
            const int pad = std::max(8, area.height() / 3);
            // Spread lines (the screen's language) go over as many workers as its engines' weight
            // allows; each worker keeps only its two most recent engines, so the engines of a long
            // list never pile up.
            const int over = std::clamp(kSpreadWeight / engineWeight(tasks[t].second), 1, workers);
            const int worker = spread ? (modelWorker(tasks[t].second) + int(t) % over) % workers
                                      : modelWorker(tasks[t].second);
            running.push_back(pool_->run(worker, tasks[t].second, [&, t, area, pad](tesseract::TessBaseAPI* engine) {
                results[t] = joined(readLines(engine, paddedCopy(ink, area, pad, uchar(255)), area.topLeft() - QPoint(pad, pad),
                                              tesseract::PSM_SINGLE_LINE, bounds));
                // The line model places words loosely in height; their ink is exact.
                for (Word& w : results[t].words) {
                    const QRect tight = inkBox(ink, w.box & area);
                    if (!tight.isEmpty()) w.box = tight;
                }
                if (tasks[t].second == QLatin1String("kor")) joinSyllables(results[t], area.height());
                known[t] = dictionaryLetters(engine, results[t]);
            }));
        }
        waitForAll(running);
        for (std::size_t t = 0; t < tasks.size(); ++t) {
            jobs[tasks[t].first].readings[tasks[t].second] = std::move(results[t]);
            jobs[tasks[t].first].known[tasks[t].second] = known[t].known;
            jobs[tasks[t].first].accented[tasks[t].second] = known[t].accented;
        }
    };

    // Chinese and Japanese lines show the neural reader ideographs (it reads kana as look-alikes);
    // a line where it saw fewer than two (none, or an icon read as one) is not read by those
    // models, the heaviest to start. (Hangul it may read as anything.)
    auto mayHold = [](const LineJob& job, const QString& model) {
        const bool chineseOrJapanese = model.startsWith(QLatin1String("chi_")) || model == QLatin1String("jpn");
        return !job.neural || !chineseOrJapanese || ideographs(job.neural->text) >= kIdeographicLine;
    };

    // The first model of each script family in the list.
    QStringList heads, families;
    for (const QString& m : models)
        if (!families.contains(familyKey(m))) {
            families.append(familyKey(m));
            heads.append(m);
        }

    // A: the longest lines, by every family's first model; the family that reads most of them best
    // is the screen's. Where the neural reader kept most of the screen in plain Latin letters, the
    // screen is Latin and this is skipped.
    std::vector<std::size_t> sample = pending;
    std::stable_sort(sample.begin(), sample.end(), [&](std::size_t a, std::size_t b) {
        return jobs[a].area.width() * jobs[b].area.height() > jobs[b].area.width() * jobs[a].area.height();
    });
    if (sample.size() > kSampleLines) sample.resize(kSampleLines);
    // Letters of lines the neural reader kept as plain Latin (an icon it read as an ideograph
    // weighs its one character), against all it read.
    double settledLetters = 0, allLetters = 0;
    for (const LineJob& job : jobs) {
        if (!job.neural) continue;
        const double n = double(job.neural->text.size());
        allLetters += n;
        if (job.settled && LineReaderChoice::scriptOf(job.neural->text) == LineReaderChoice::Script::PlainLatin)
            settledLetters += n;
    }
    QString family = familyKey(heads.front());
    std::vector<std::pair<std::size_t, QString>> tasks;
    auto bestOf = [&](const LineJob& job, const QStringList& among) {
        QString best;
        double score = -1;
        for (const QString& m : among) {
            const auto it = job.readings.find(m);
            if (it == job.readings.end() || it->second.words.empty()) continue;
            const double c = weightedConfidence(it->second);
            if (c > score) {
                score = c;
                best = m;
            }
        }
        return std::make_pair(best, score);
    };
    const bool latinScreen = allLetters > 0 && settledLetters >= kSettledShare * allLetters &&
                             families.contains(QStringLiteral("Latin"));
    if (latinScreen) {
        family = QStringLiteral("Latin");
    } else if (heads.size() > 1) {
        for (std::size_t i : sample)
            for (const QString& m : heads)
                if (mayHold(jobs[i], m)) tasks.emplace_back(i, m);
        readAll(tasks, false);
        // Each sample line votes for the family that reads it surest. Between alphabets, where
        // each model reads the other's letters as confident nonsense, the reading that spells more
        // of the line in words of its own dictionary wins instead.
        auto alphabetic = [](const QString& m) {
            const QString f = familyKey(m);
            return f == QLatin1String("Latin") || f == QLatin1String("Cyrillic");
        };
        std::map<QString, double> votes;
        for (std::size_t i : sample) {
            QString best = bestOf(jobs[i], heads).first;
            if (!best.isEmpty() && alphabetic(best)) {
                int most = jobs[i].known[best];
                for (const QString& m : heads)
                    if (alphabetic(m) && jobs[i].known[m] > most) {
                        most = jobs[i].known[m];
                        best = m;
                    }
            }
            if (!best.isEmpty()) votes[familyKey(best)] += double(jobs[i].readings[best].alphanumerics());
        }
        double most = -1;
        for (const QString& f : families)
            if (votes[f] > most) {
                most = votes[f];
                family = f;
            }
    }

    // B: the family's other models on the sample lines it won; the one that spells them best is the
    // screen's language.
    QStringList members;
    for (const QString& m : models)
        if (familyKey(m) == family) members.append(m);
    QString language = members.front();
    // The list's first language is the screen's when its dictionary spells most of the words the
    // neural reader read in Latin letters: English UI text is mostly dictionary words, a plain
    // reading of French or German is not. No other model reads the sample then.
    bool firstSpellsScreen = false;
    if (family == QLatin1String("Latin") && members.size() > 1) {
        QStringList words;
        for (const LineJob& job : jobs) {
            if (!job.neural) continue;
            const auto script = LineReaderChoice::scriptOf(job.neural->text);
            if (script == LineReaderChoice::Script::PlainLatin || script == LineReaderChoice::Script::AccentedLatin)
                words += job.neural->text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
        Known spelled;
        pool_->run(modelWorker(members.front()), members.front(), [&](tesseract::TessBaseAPI* engine) {
            spelled = dictionaryLetters(engine, words);
        }).get();
        // Accents the neural reader saw mark another language, whatever the share (Vietnamese
        // syllables read plain are words of many lists).
        int accented = 0;
        if (members.front() == QLatin1String("eng"))
            for (const QString& w : words)
                for (QChar c : w) accented += c.isLetter() && c.unicode() > 0x7f ? 1 : 0;
        firstSpellsScreen = spelled.letters >= kMinSpelledLetters && spelled.known >= kFirstLanguageShare * spelled.letters &&
                            accented <= kEnglishAccents * spelled.letters;
    }
    if (members.size() > 1 && !firstSpellsScreen) {
        tasks.clear();
        std::vector<std::size_t> won;
        for (std::size_t i : sample)
            if (latinScreen || familyKey(bestOf(jobs[i], heads).first) == family) won.push_back(i);
        // Lines the neural reader kept as plain Latin tell the language too: it has no accents, and
        // a German screen it reads surely as "Jurgen" still needs its "ü" from the German model.
        if (family == QLatin1String("Latin") && won.size() < kSampleLines) {
            std::vector<std::size_t> plain;
            for (std::size_t i = 0; i < jobs.size(); ++i)
                if (jobs[i].settled && jobs[i].neural && jobs[i].line.alphanumerics() >= kMinLanguageLetters &&
                    LineReaderChoice::scriptOf(jobs[i].neural->text) == LineReaderChoice::Script::PlainLatin)
                    plain.push_back(i);
            std::stable_sort(plain.begin(), plain.end(), [&](std::size_t a, std::size_t b) {
                return jobs[a].line.alphanumerics() > jobs[b].line.alphanumerics();
            });
            for (std::size_t i : plain) {
                if (won.size() >= kSampleLines) break;
                won.push_back(i);
            }
        }
        for (std::size_t i : won)
            for (const QString& m : members)
                if (!jobs[i].readings.count(m)) tasks.emplace_back(i, m);
        readAll(tasks, false);
        // The language whose reading holds the most letters in words of its own dictionary: each
        // model reads its own letters confidently ("Júrgen" by the Spanish one), but only the right
        // one spells the screen's words. The list's first language stays unless another spells
        // clearly more (dictionaries share many words, and a few lines of English spell about as
        // well in Italian), or spells the screen's accented words and as much of the rest.
        struct Score {
            int known = 0, accented = 0;
            double sureness = 0;
        };
        std::vector<Score> scores;
        for (const QString& m : members) {
            Score score;
            for (std::size_t i : won) {
                score.known += jobs[i].known[m];
                score.accented += jobs[i].accented[m];
                score.sureness += weightedConfidence(jobs[i].readings[m]) * jobs[i].readings[m].alphanumerics();
            }
            scores.push_back(score);
        }
        auto bestBy = [&](auto key) {
            std::size_t best = 1;
            for (std::size_t k = 2; k < scores.size(); ++k)
                if (key(scores[k]) > key(scores[best])) best = k;
            return best;
        };
        const std::size_t most = bestBy([](const Score& s) { return std::make_tuple(s.known, s.sureness); });
        const std::size_t accents = bestBy([](const Score& s) { return std::make_tuple(s.accented, s.known, s.sureness); });
        if (scores[most].known >= kOtherLanguageRatio * scores[0].known &&
            scores[most].known >= scores[0].known + kOtherLanguageLetters)
            language = members[qsizetype(most)];
        else if (scores[accents].accented >= kMinAccentedLetters && scores[accents].known >= scores[0].known)
            language = members[qsizetype(accents)];
    }

    // C: every other line in the screen's language, spread over the workers.
    tasks.clear();
    for (std::size_t i : pending)
        if (!jobs[i].readings.count(language)) tasks.emplace_back(i, language);
    readAll(tasks, true);

    // D: doubtful lines by the other families' first models.
    tasks.clear();
    for (std::size_t i : pending) {
        const Line& mine = jobs[i].readings[language];
        if (weightedConfidence(mine) >= kDoubtfulLine || mine.alphanumerics() < 3) continue;
        for (const QString& m : heads)
            if (!jobs[i].readings.count(m) && mayHold(jobs[i], m)) tasks.emplace_back(i, m);
    }
    readAll(tasks, false);

    const bool alphabeticScreen = family == QLatin1String("Latin") || family == QLatin1String("Cyrillic");
    for (std::size_t i : pending) {
        LineJob& job = jobs[i];
        Line chosen = job.readings[language];
        double score = weightedConfidence(chosen);
        bool otherWon = false, usedNeural = false;
        // Where the neural reader saw ideographs, the line is Chinese, Japanese or Korean (it reads
        // kana and Hangul as look-alike ideographs): a Thai or Cyrillic reading of it is noise.
        const bool ideographic = job.neural && ideographs(job.neural->text) >= kIdeographicLine;
        const auto neuralScript = job.neural ? LineReaderChoice::scriptOf(job.neural->text) : LineReaderChoice::Script::None;
        const bool sureLatin = job.neural && job.neural->meanProbability() >= kNeuralPlainMean &&
                               (neuralScript == LineReaderChoice::Script::PlainLatin ||
                                neuralScript == LineReaderChoice::Script::AccentedLatin);
        for (auto& [m, reading] : job.readings) {
            if (m == language || reading.words.empty()) continue;
            if (ideographic && !isIdeographicModel(m)) continue;
            // A line the neural reader read surely in Latin letters is no other script's; nor is a
            // line another script's model read mostly as digits and signs (bullets of a masked card
            // number as Thai digits or Hangul letters).
            if (familyKey(m) != QLatin1String("Latin") && (sureLatin || ownScriptLetters(reading, m) * 2 < reading.alphanumerics()))
                continue;
            // A reading that sees much less of the line than the screen's language or the neural
            // reader is no better reading of it, however sure (one ideograph for a four-character
            // title).
            const int seen = std::max(job.readings[language].alphanumerics(),
                                      job.neural ? alphanumericsOf(job.neural->text) : 0);
            if (reading.alphanumerics() * 2 < seen) continue;
            // Another script must beat the screen's clearly: some models read anything confidently.
            const double margin = familyKey(m) == family ? kOtherModelMargin : kForeignScriptMargin;
            const double c = weightedConfidence(reading) - margin;
            if (c > score) {
                score = c;
                chosen = reading;
                otherWon = true;
            }
        }
        // The neural reading of a line in its own letters stands unless another script won: on an
        // English or Chinese screen always (Tesseract misreads small monospaced text, "7c0eS5d",
        // reads "¥" as "Y" and boxes Chinese characters loosely), on an accented Latin one where
        // Tesseract ran its words together ("entre9het13h"), with the screen's accents taken word
        // by word.
        const auto script = job.neural ? LineReaderChoice::scriptOf(job.neural->text) : LineReaderChoice::Script::None;
        const bool latinLine = family == QLatin1String("Latin") && (script == LineReaderChoice::Script::PlainLatin ||
                                                                    script == LineReaderChoice::Script::AccentedLatin);
        const bool chineseLine = family.startsWith(QLatin1String("chi_")) &&
                                 (script == LineReaderChoice::Script::Han || script == LineReaderChoice::Script::PlainLatin);
        if (!otherWon && (latinLine || chineseLine) && job.neural->meanProbability() >= kNeuralPlainMean) {
            Line neural = LineLayout::layoutReading(*job.neural, job.area, ink);
            std::erase_if(neural.words, [](const Word& w) { return w.confidence < kMinNeuralWord; });
            const bool accents = latinLine && language != QLatin1String("eng");
            if (!accents || chosen.words.size() + kRunTogether <= neural.words.size()) {
                if (accents) takeAccents(neural, job.readings[language]);
                takeRepeats(neural, job.readings[language]);
                chosen = std::move(neural);
                usedNeural = true;
            }
        }
        if (!usedNeural && job.neural && job.neural->meanProbability() >= kSpacesMean)
            LineLayout::splitAtSpaces(chosen, LineLayout::layoutReading(*job.neural, job.area, ink), ink);
        std::erase_if(chosen.words, [](const Word& w) { return w.confidence < kMinWordConfidence; });
        // An icon the detector took for a line: on an alphabetic screen the neural reader saw at
        // most two characters there and doubted them; Tesseract's reading stands only when sure.
        // Where both read the same letters or digits there (a count beside an icon, "♡ 42"), those
        // words stand and the icon's glyph read as a word goes.
        const bool icon = job.neural && alphabeticScreen && alphanumericsOf(job.neural->text) <= kIconLetters &&
                          job.neural->meanProbability() < kIconDoubt && weightedConfidence(chosen) < kSureOfIcon;
        if (icon) {
            const QString seen = alphanumericPart(job.neural->text);
            std::erase_if(chosen.words, [&](const Word& w) { return seen.isEmpty() || alphanumericPart(w.text) != seen; });
        }
        // Ideographs the neural reader saw and Tesseract mostly lost (a big title): the neural
        // reading is the better one.
        const bool lost = ideographic && chosen.alphanumerics() * 2 < alphanumericsOf(job.neural->text);
        if (!icon && (chosen.words.empty() || lost) && job.neural)
            chosen = LineLayout::layoutReading(*job.neural, job.area, ink);
        job.line = std::move(chosen);
        job.settled = true;
    }

    // E: where the screen's language has letters the neural reader lacks, its sure lines may have
    // lost them: accents read as plain letters ("Nguyen" for "Nguyễn"), Korean or Japanese read as
    // Chinese characters. Those lines are read in the screen's language too, and the reading is kept
    // where it is sure and shows such letters.
    const bool accented = family == QLatin1String("Latin") && language != QLatin1String("eng");
    const bool ownScript = family != QLatin1String("Latin") && !family.startsWith(QLatin1String("chi_"));
    if (!accented && !ownScript) return;
    std::vector<std::size_t> recheck;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (!jobs[i].neural || std::find(pending.begin(), pending.end(), i) != pending.end()) continue;
        const auto script = LineReaderChoice::scriptOf(jobs[i].neural->text);
        // On a screen of another alphabet even two letters are a word: initials on an avatar.
        const bool worded = jobs[i].line.alphanumerics() >= (ownScript ? 1 : 3);
        // Cyrillic read surely as Latin look-alikes ("Pa6oTa"), Hangul or kana as Chinese.
        if ((script == LineReaderChoice::Script::PlainLatin && worded) ||
            (ownScript && script == LineReaderChoice::Script::Han))
            recheck.push_back(i);
    }
    tasks.clear();
    for (std::size_t i : recheck) tasks.emplace_back(i, language);
    readAll(tasks, true);
    for (std::size_t i : recheck) {
        const Line all = jobs[i].readings[language];
        Line reading = all;
        std::erase_if(reading.words, [](const Word& w) { return w.confidence < kMinWordConfidence; });
        if (reading.words.empty()) continue;
        const double c = weightedConfidence(reading);
        bool beyondAscii = false;
        for (const Word& w : reading.words)
            for (QChar ch : w.text) beyondAscii = beyondAscii || (ch.unicode() > 0x7f && ch.isLetter());
        const bool han = LineReaderChoice::scriptOf(jobs[i].neural->text) == LineReaderChoice::Script::Han;
        // A re-reading that lost words the neural reader saw (a big title read unsurely) lends
        // only its accents.
        const bool whole = reading.words.size() >= jobs[i].line.words.size();
        if ((accented && whole && c >= kSureAccented && beyondAscii) ||
            (ownScript && c >= kSureOwnScript && (han || beyondAscii))) {
            // A number has no script, and the neural reader reads digits best.
            LineLayout::keepNumbers(reading, jobs[i].line, kSureNumber);
            jobs[i].line = std::move(reading);
        } else if (accented)
            takeAccents(jobs[i].line, all);
    }

    // A word the screen spells with accents lends them to the same letters read plain elsewhere on
    // it (a big title Tesseract could not read, "Elodie" beside "Élodie Marchand"), unless the
    // screen spells those letters in more than one way. Not in Vietnamese, where a syllable's tone
    // marks make another word and its plain letters are a word too ("Hoa", "Hóa"): there a
    // syllable takes them only from the same two words side by side.
    if (!accented) return;
    std::vector<Line*> lines;
    for (LineJob& job : jobs) lines.push_back(&job.line);
    if (language == QLatin1String("vie"))
        LineLayout::lendAccentsByPhrase(lines);
    else
        LineLayout::lendAccentsAcrossScreen(lines, kMinLentLetters);
}

TextRecognizer::Result TesseractTextRecognizer::recognizeByLines(const QImage& image, const QStringList& models) {
    QElapsedTimer clock;
    clock.start();
    // Stage times on standard error, for tuning.
    const bool timing = qEnvironmentVariableIsSet("LUMAVEIL_RECOGNITION_TIMING");
    auto mark = [&](const char* what) {
        if (timing) std::fprintf(stderr, "  %s %lld ms\n", what, clock.restart());
    };
    const QImage gray = toGray(image);
    auto inkLater = std::async(std::launch::async, [&gray] { return normalisedInk(gray); });
    // The reader's worker, when not running yet, starts while the lines are found.
    NeuralLineReader* neural = reader();
    auto readerStarted = std::async(std::launch::async, [neural] { return neural && neural->start(); });
    const std::vector<QRect> boxes = detector().detect(image);
    mark("detect");
    const QImage ink = inkLater.get();
    mark("ink");

    std::vector<LineJob> jobs;
    for (const QRect& box : boxes) jobs.push_back({box, std::nullopt, {}, false, {}, {}, {}});

    // Stage 2: the neural reader reads every line once; its reading keeps the line or names the
    // script Tesseract reads it in.
    std::optional<std::vector<NeuralLineReader::Reading>> readings;
    if (readerStarted.get() && !jobs.empty()) {
        std::vector<QImage> crops;
        for (const LineJob& job : jobs)
            crops.push_back(LineLayout::readerImage(gray, job.area));
        readings = neural->read(crops);
    }
    if (!readings && !jobs.empty())
        std::call_once(readerMissingOnce_, [] {
            consoleLine(QStringLiteral("text recognition: the line reader worker is missing or failed; "
                                       "Tesseract reads every line"));
        });
    mark("neural");
    for (std::size_t i = 0; readings && i < jobs.size(); ++i) {
        LineJob& job = jobs[i];
        const auto reading = LineLayout::withLookalikesResolved(
            LineLayout::shifted((*readings)[i], -LineLayout::readerLead(gray, job.area)));
        job.neural = reading;
        const auto choice =
            LineReaderChoice::choose(reading.text, reading.meanProbability(), reading.minProbability(), models);
        if (!choice.neural) continue;
        job.line = LineLayout::layoutReading(reading, job.area, ink);
        std::erase_if(job.line.words, [](const Word& w) { return w.confidence < kMinNeuralWord; });
        job.settled = true;
    }
    if (timing) {
        int n = 0;
        for (auto& j : jobs) n += j.settled ? 0 : 1;
        std::fprintf(stderr, "  %d of %d lines to tesseract\n", n, int(jobs.size()));
    }
    readWithTesseract(jobs, ink, models);
    mark("tesseract");

    std::vector<Line> lines;
    for (LineJob& job : jobs) {
        Line& line = job.line;
        line.box = {};
        for (Word& w : line.words) LineLayout::withoutEndDots(w, ink);
        std::erase_if(line.words, [](const Word& w) { return w.text.isEmpty() || w.box.isEmpty(); });
        for (Word& w : line.words) {
            line.box |= w.box;
            if (const QString text = LineLayout::withHexDigits(w.text); text != w.text) LineLayout::respell(w, text);
            if (const QString text = LineLayout::withUrlSlashes(w.text); text != w.text)
                LineLayout::withRepeatsRestored(w, text);
        }
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    dropLoneIdeographs(lines);
    InkCover::coverWords(lines, gray);
    Result result;
    const double width = image.width(), height = image.height();
    for (const Line& line : lines) result.observations.push_back(observationFor(line, width, height));
    return result;
}

}  // namespace platform
