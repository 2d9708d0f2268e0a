#include "BandReader.h"

#include "platform/Grayscale.h"
#include "IdeographCells.h"
#include "InkCover.h"
#include "InkImages.h"
#include "recognition/RecognitionModels.h"
#include "TesseractEnginePool.h"
#include "TesseractReading.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <optional>

namespace platform {
namespace {
using Word = RecognizedWord;
using Line = RecognizedLine;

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
// Margin of a band Tesseract reads, pixels.
constexpr int kBandPad = 8;

int rowEdges(const QImage& gray, int y) {
    const uchar* row = gray.constScanLine(y);
    int edges = 0;
    for (int x = 1; x < gray.width(); ++x)
        if (std::abs(int(row[x]) - int(row[x - 1])) > kEdgeStep) ++edges;
    return edges;
}

// The middles of runs of blank rows tall enough to cut in.
std::vector<int> blankMiddles(const QImage& gray) {
    std::vector<int> middles;
    int runStart = -1;
    for (int y = 0; y <= gray.height(); ++y) {
        const bool blank = y < gray.height() && rowEdges(gray, y) <= kMaxRowEdges;
        if (blank && runStart < 0) runStart = y;
        if (!blank && runStart >= 0) {
            if (y - runStart >= kMinGap) middles.push_back((runStart + y) / 2);
            runStart = -1;
        }
    }
    return middles;
}

// A line's box with a little room around it, for reading it again on its own.
QRect lineArea(const QRect& box, const QRect& bounds) {
    const int padY = std::max(3, box.height() / 5);
    return box.adjusted(-box.height() / 2, -padY, box.height() / 2, padY) & bounds;
}

// Sans-serif fonts make the pronoun I a bare bar, which the English model reads as "|".
void barsAsPronoun(std::vector<Line>& lines) {
    for (Line& line : lines) {
        const bool prose =
            std::any_of(line.words.begin(), line.words.end(), [](const Word& w) { return Scripts::letters(w.text) > 0; });
        for (Word& w : line.words)
            if (prose && w.text == QLatin1String("|") && w.box.height() <= line.box.height()) w.text = QStringLiteral("I");
    }
}
}  // namespace

// Each pass-2 model gets an engine of its own, so a line's re-readings run side by side.
struct BandReader::Plan {
    QString first;                      // pass 1
    QStringList sameScript;             // pass 2 for lines with an unsure word
    QStringList otherScripts;           // pass 2 for badly read lines
    std::vector<QStringList> families;  // otherScripts by family, each in priority order
    bool firstIsLatin = false;
    QStringList later() const { return sameScript + otherScripts; }
};

struct BandReader::Retry {
    std::size_t line;
    QString model;
    double margin;
    std::vector<Line> result;
};

BandReader::BandReader(TesseractEnginePool& pool) : pool_(pool) {}

BandReader::Plan BandReader::planFor(const QStringList& models) const {
    Plan plan;
    plan.first = models.front();
    const Script firstScript = RecognitionModels::of(plan.first).script;
    plan.firstIsLatin = firstScript == Script::PlainLatin;
    for (qsizetype i = 1; i < models.size(); ++i)
        (RecognitionModels::of(models[i]).script == firstScript ? plan.sameScript : plan.otherScripts).append(models[i]);
    for (const QString& head : RecognitionModels::familyHeads(plan.otherScripts))
        plan.families.push_back(RecognitionModels::familyMembers(RecognitionModels::of(head).family, plan.otherScripts));
    return plan;
}

std::vector<int> BandReader::bandCuts(const QImage& gray, int bands) {
    const int height = gray.height();
    bands = std::min(bands, height / kMinBandHeight);
    if (bands <= 1) return {};
    const std::vector<int> middles = blankMiddles(gray);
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

void BandReader::warmUp(const QStringList& models) {
    const Plan plan = planFor(models);
    std::vector<std::future<void>> started;
    for (int w = 0; w < pool_.size(); ++w) started.push_back(pool_.run(w, plan.first, [](auto*) {}));
    const QStringList later = plan.later();
    for (qsizetype i = 0; i < later.size(); ++i)
        started.push_back(pool_.run(static_cast<int>(i + 1), later[i], [](auto*) {}));
    TesseractEnginePool::waitForAll(started);
}

std::vector<Line> BandReader::readBands(const QImage& gray, const QString& model, bool& engineMissing) {
    std::vector<int> edges{0};
    for (int cut : bandCuts(gray, pool_.size())) edges.push_back(cut);
    edges.push_back(gray.height());
    std::vector<std::vector<Line>> bandLines(edges.size() - 1);
    std::vector<std::future<void>> jobs;
    std::atomic<bool> missing = false;  // set by several workers
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        const QRect area(0, edges[b], gray.width(), edges[b + 1] - edges[b]);
        jobs.push_back(pool_.run(static_cast<int>(b), model, [&, b, area](tesseract::TessBaseAPI* engine) {
            if (!engine) {
                missing = true;
                return;
            }
            bandLines[b] = TesseractReading::readLines(
                engine, InkImages::normalisedInk(InkImages::paddedCopy(gray, area, kBandPad)),
                area.topLeft() - QPoint(kBandPad, kBandPad), TesseractReading::Layout::Page, gray.rect());
        }));
    }
    TesseractEnginePool::waitForAll(jobs);
    engineMissing = missing;
    std::vector<Line> lines;
    for (auto& band : bandLines)
        for (Line& line : band) lines.push_back(std::move(line));
    return lines;
}

void BandReader::runAll(std::vector<Retry>& retries, const std::vector<Line>& lines, const QImage& gray,
                        const QStringList& order) {
    std::vector<std::future<void>> running;
    for (Retry& retry : retries) {
        const QRect area = lineArea(lines[retry.line].box, gray.rect());
        const int pad = std::max(8, area.height() / 3);
        // Every pass-2 model has one engine, on a worker of its own where there are enough.
        const int worker = static_cast<int>(order.indexOf(retry.model)) + 1;
        running.push_back(pool_.run(worker, retry.model, [&, area, pad](tesseract::TessBaseAPI* engine) {
            retry.result = TesseractReading::readLines(engine, InkImages::normalisedInk(InkImages::paddedCopy(gray, area, pad)),
                                                       area.topLeft() - QPoint(pad, pad),
                                                       TesseractReading::Layout::SingleLine, gray.rect());
        }));
    }
    TesseractEnginePool::waitForAll(running);
}

void BandReader::reread(std::vector<Line>& lines, const QImage& gray, const Plan& plan) {
    // Per line, the reading to keep: the first pass's unless a re-reading beats it by its margin.
    std::vector<double> best(lines.size());
    std::vector<std::optional<Line>> replacement(lines.size());
    std::vector<QString> winner(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) best[i] = lines[i].meanConfidence();
    auto choose = [&](const std::vector<Retry>& retries) {
        for (const Retry& retry : retries) {
            Line reading = TesseractReading::joined(retry.result);
            if (reading.words.empty()) continue;
            const double score = reading.meanConfidence() - retry.margin;
            if (score > best[retry.line] && reading.meanConfidence() >= kMinReplacement) {
                best[retry.line] = score;
                replacement[retry.line] = std::move(reading);
                winner[retry.line] = retry.model;
            }
        }
    };
    std::vector<Retry> first;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].alphanumerics() < kMinForeignLine) continue;
        if (lines[i].hasUnsureWord(kUnsureWord))
            for (const QString& model : plan.sameScript) first.push_back({i, model, kSameScriptMargin, {}});
        if (lines[i].meanConfidence() < kBadLine || (plan.firstIsLatin && lines[i].looksMisread()))
            for (const QStringList& family : plan.families) first.push_back({i, family.front(), kOtherScriptMargin, {}});
    }
    runAll(first, lines, gray, plan.later());
    choose(first);
    std::vector<Retry> second;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (const QStringList& family : plan.families)
            if (family.size() > 1 && winner[i] == family.front())
                for (qsizetype m = 1; m < family.size(); ++m) second.push_back({i, family[m], kSameScriptMargin, {}});
    runAll(second, lines, gray, plan.later());
    choose(second);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (replacement[i]) lines[i] = std::move(*replacement[i]);
}

std::vector<Line> BandReader::read(const QImage& image, const QStringList& models, QString& error) {
    const Plan plan = planFor(models);
    const QImage gray = toGray(image);
    bool engineMissing = false;
    std::vector<Line> lines = readBands(gray, plan.first, engineMissing);
    if (engineMissing) {
        error = QStringLiteral("text recognition could not start the model %1").arg(plan.first);
        return {};
    }
    reread(lines, gray, plan);
    const RecognitionModel first = RecognitionModels::of(plan.first);
    if (first.script == Script::PlainLatin && !first.accents) barsAsPronoun(lines);
    // Icons and chart marks come back as short words of low confidence.
    for (Line& line : lines) std::erase_if(line.words, [](const Word& w) { return w.confidence < kMinWordConfidence; });
    std::erase_if(lines, [](const Line& l) { return l.words.empty(); });
    IdeographCells::align(lines, gray);
    InkCover::coverWords(lines, gray);
    return lines;
}

}  // namespace platform
