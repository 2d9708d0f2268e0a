#include "TwoStageTextRecognizer.h"

#include "BandReader.h"
#include "platform/Grayscale.h"
#include "IdeographCells.h"
#include "InParallel.h"
#include "HeapTrim.h"
#include "InkCover.h"
#include "DiscLetters.h"
#include "FrameLines.h"
#include "InkImages.h"
#include "LineJob.h"
#include "LineImage.h"
#include "LineLayout.h"
#include "WordFixUps.h"
#include "LineMerge.h"
#include "LineReaderChoice.h"
#include "NeuralLineReader.h"
#include "recognition/RecognitionModels.h"
#include "ScreenForms.h"
#include "ScreenLanguageVote.h"
#include "TesseractEnginePool.h"
#include "TesseractLineReader.h"
#include "TesseractStage.h"
#include "TextLineDetector.h"

#include "platform/Console.h"
#include "RecognitionFolders.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <future>
#include <malloc.h>

namespace platform {
namespace {
// Heap arenas the process may have (glibc's default is eight per core).
constexpr int kMallocArenas = 2;
// Recognition workers: each holds engines of its own (tens of megabytes each, at most two).
constexpr int kMostWorkers = 6;
// Workers the list's first model is started on ahead of need (each engine of an alphabet holds about
// 12 MB; four read a screen's doubtful lines about as fast as six).
constexpr int kFirstModelWorkers = 4;
// The memory of the engines kept started between screens (MB): the list's first model on its workers
// and most other families' first models. A screen outside the first model's script has every
// family's first model read its sample lines, and starting them again for each screen took most of
// its time.
constexpr int kKeptEnginesMb = 190;
// The freed heap kept between screens read one after another (beyond it, it goes back at once), and
// how long recognition rests before all of it goes back.
constexpr long kKeptHeapBytes = 48L << 20;
constexpr std::chrono::seconds kRestBeforeTrim{10};
// Lines showing ideographs that make a screen unlikely to be in a Latin language (one is as often an icon).
constexpr int kIdeographLinesToStop = 2;
// Lines read by the neural reader before they may tell the screen's likely model.
constexpr std::size_t kLinesToTellLikely = 4;
// Threads that crop a screen's lines for the reader: the cores it reads on are idle until then.
constexpr unsigned kCropThreads = 4;

int engineMb(const QString& model) { return RecognitionModels::engineMb(model); }

// Stage times on standard error, for tuning.
class StageClock {
public:
    StageClock() : on_(qEnvironmentVariableIsSet("LUMAVEIL_RECOGNITION_TIMING")) { clock_.start(); }
    void mark(const char* what) {
        if (on_) std::fprintf(stderr, "  %s %lld ms\n", what, clock_.restart());
    }
    void count(const std::vector<LineJob>& jobs) {
        if (!on_) return;
        const auto left = std::count_if(jobs.begin(), jobs.end(), [](const LineJob& j) { return !j.settled; });
        std::fprintf(stderr, "  %d of %d lines to tesseract\n", int(left), int(jobs.size()));
    }
    // Each line's area, the neural reader's text, who read it and the words it ended with.
    void trace(const std::vector<LineJob>& jobs) const {
        if (!tracing_) return;
        for (const LineJob& job : jobs) {
            QString words;
            for (const RecognizedWord& w : job.line.words)
                words += QStringLiteral("[%1 @%2+%3]").arg(w.text).arg(w.box.left()).arg(w.box.width());
            std::fprintf(stderr, "  line %d,%d %dx%d %s neural \"%s\" -> %s\n", job.area.left(), job.area.top(),
                         job.area.width(), job.area.height(), job.settled ? "kept" : "read again",
                         job.neural ? qPrintable(job.neural->text) : "-", qPrintable(words));
            for (const auto& [model, reading] : job.readings) std::fprintf(stderr, "      %s: %s\n", qPrintable(model), qPrintable(reading.text()));
        }
    }

private:
    bool on_;
    bool tracing_ = qEnvironmentVariableIsSet("LUMAVEIL_RECOGNITION_TRACE");
    QElapsedTimer clock_;
};

// A neural reading as the stages take it.
NeuralLineReader::Reading resolved(const NeuralLineReader::Reading& reading) {
    return ScreenForms::withPunctuationResolved(WordFixUps::withLookalikesResolved(reading));
}

// Whether the job's neural reading stands, or Tesseract reads the line.
bool neuralReadingStands(const LineJob& job, const QStringList& models) {
    const NeuralLineReader::Reading& r = *job.neural;
    return LineReaderChoice::choose(r.text, r.meanProbability(), r.minProbability(), models, job.readsSparsely()).neural;
}

// The neural reading of each job: it keeps the line or names the script Tesseract reads it in.
void settleByNeuralReading(std::vector<LineJob>& jobs, const std::vector<NeuralLineReader::Reading>& readings,
                           const QStringList& models, const QImage& ink) {
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        LineJob& job = jobs[i];
        job.neural = resolved(readings[i]);
        if (!neuralReadingStands(job, models)) continue;
        job.line = LineLayout::layoutSureWords(*job.neural, job.area, ink);
        job.settled = true;
    }
}

// The lines a screen's likely model will read, handed to the reading ahead as the neural reader reads
// them, once the lines read so far tell that model.
class LikelyReadAhead {
public:
    LikelyReadAhead(TesseractReadAhead& ahead, const QStringList& models, const QStringList& heads)
        : ahead_(ahead), models_(models), heads_(heads) {}

    void add(std::size_t index, const LineJob& job, bool stands) {
        seen_.push_back(job);
        at_.push_back(index);
        stands_.push_back(stands);
        if (!stands) pending_.push_back(seen_.size() - 1);
        if (!likely_.isEmpty()) {
            readIfWanted(seen_.size() - 1);
            return;
        }
        if (seen_.size() < kLinesToTellLikely) return;
        likely_ = ScreenLanguageVote::likelyLanguage(seen_, pending_, heads_, models_);
        if (likely_ == models_.front()) likely_.clear();
        for (std::size_t k = 0; !likely_.isEmpty() && k < seen_.size(); ++k) readIfWanted(k);
    }

private:
    // As the stage will ask for them: lines the neural reading leaves, and those whose forms it checks.
    void readIfWanted(std::size_t k) {
        const LineJob& job = seen_[k];
        if ((!stands_[k] && ScreenLanguageVote::scriptAllows(job, likely_)) ||
            ScreenForms::worthReading(job, RecognitionModels::of(likely_).family))
            ahead_.read(at_[k], job.area, likely_);
    }

    TesseractReadAhead& ahead_;
    const QStringList& models_;
    const QStringList& heads_;
    std::vector<LineJob> seen_;
    std::vector<std::size_t> at_, pending_;  // `pending_`: of `seen_`
    std::vector<bool> stands_;
    QString likely_;
};

// `framed` without the window frames and rules beside the lines of `jobs` (into `rules`) and without the
// rims of the discs that initials sit on (each such job marked, its area into `discs`).
QImage withoutFramesAndRims(QImage framed, std::vector<LineJob>& jobs, std::vector<FrameLines::Rule>& rules,
                            std::vector<QRect>& discs) {
    for (const LineJob& job : jobs)
        for (const FrameLines::Rule& rule : FrameLines::beside(framed, job.area)) rules.push_back(rule);
    if (!rules.empty()) FrameLines::erase(framed, rules);
    for (LineJob& job : jobs)
        if ((job.onDisc = DiscLetters::clean(framed, job.area))) discs.push_back(job.area);
    return framed;
}

// The lines' ink: `ink` made again from `gray` where rules were erased (its background, a median over
// a window, was the rule's beside one at the picture's edge, and the letters there faded into it) and
// discs' rims cleaned, without the marks at the discs' edges, each line of `jobs` normalised.
QImage inkOfLines(QImage ink, const QImage& gray, const std::vector<FrameLines::Rule>& erased,
                  const std::vector<QRect>& discs, const std::vector<LineJob>& jobs) {
    std::vector<QRect> changed = discs;
    for (const FrameLines::Rule& rule : erased) changed.push_back(rule.box);
    InkImages::renormalise(ink, gray, changed);
    for (const QRect& disc : discs) DiscLetters::clearEdgeMarks(ink, disc);
    std::vector<QRect> areas;
    for (const LineJob& job : jobs) areas.push_back(job.area);
    InkImages::normaliseLines(ink, gray, areas);
    return ink;
}

// Why the line reader gave no readings.
QString readerFailureOf(NeuralLineReader* neural) {
    return !neural ? QStringLiteral("the line reader is not installed")
                   : neural->lastFailure().isEmpty() ? QStringLiteral("the line reader is unavailable")
                                                     : QStringLiteral("the line reader worker ") + neural->lastFailure();
}
}  // namespace

TwoStageTextRecognizer::TwoStageTextRecognizer(int workers) {
#ifdef __GLIBC__
    // Each recognition thread would take a heap arena of its own, and every arena keeps what a
    // screen's lines freed: a few shared arenas hold the process's peak near what the engines use.
    mallopt(M_ARENA_MAX, kMallocArenas);
#endif
    if (workers <= 0) workers = std::clamp(QThread::idealThreadCount(), 1, kMostWorkers);
    pool_ = std::make_unique<TesseractEnginePool>(workers);
    heapTrim_ = std::make_unique<HeapTrim>(kRestBeforeTrim, kKeptHeapBytes, HeapTrim::processHeap());
    // The detector's kept network and a started engine don't both fit in the memory the app may take.
    pool_->setBeforeEngineStart([this] { detector().release(); });
    bands_ = std::make_unique<BandReader>(*pool_);
}

TwoStageTextRecognizer::~TwoStageTextRecognizer() {
    finishBackgroundWork();
    // The workers finish the tasks left to them (an engine started ahead of need, which nothing
    // waits for) before they stop, and an engine's start releases the detector: they stop while the
    // detector and the reader are still here.
    bands_.reset();
    pool_.reset();
}

QStringList TwoStageTextRecognizer::installedModels() {
    std::lock_guard lock(installedMutex_);
    if (!installed_) {
        installed_ = installedRecognitionModels();
        installed_->removeIf([](const QString& model) { return !RecognitionModels::readsText(model); });
    }
    return *installed_;
}

QString TwoStageTextRecognizer::modelsFolder() { return recognitionDataFolder(); }

void TwoStageTextRecognizer::overrideInstalledModels(const QStringList& models) {
    std::lock_guard lock(installedMutex_);
    installed_ = models;
}

std::map<QString, int> TwoStageTextRecognizer::startedEngines() { return pool_->engineCounts(); }

QStringList TwoStageTextRecognizer::modelsForCodes(const QStringList& codes) {
    const QStringList installed = installedModels();
    QStringList models, seen;
    for (const QString& code : codes) {
        const auto model = RecognitionModels::forCode(code);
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
    if (models.isEmpty()) models.append(RecognitionModels::fallback());
    return models;
}

TextLineDetector& TwoStageTextRecognizer::detector() {
    std::call_once(detectorOnce_, [this] {
        detector_ = std::make_unique<TextLineDetector>(lineDetectorModel());
        if (!detector_->isAvailable())
            consoleLine(QStringLiteral("text recognition: no line detector model; reading whole bands instead"));
        // The reader's worker runs the detector faster than OpenCV does, and holds its memory out of
        // the app's; OpenCV runs it while the worker is missing or failing.
        detector_->setProbabilitySource([this](const QImage& input) {
            NeuralLineReader* r = reader();
            return r ? r->probabilityMap(input) : QImage();
        });
    });
    return *detector_;
}

NeuralLineReader* TwoStageTextRecognizer::reader() {
    std::call_once(readerOnce_, [this] {
        const QString folder = recognitionModelsFolder();
        const QString script = lineReaderScript();
        if (!folder.isEmpty() && QFileInfo(script).isFile())
            reader_ = std::make_unique<NeuralLineReader>(nodeProgram(), script, folder);
    });
    return reader_.get();
}

void TwoStageTextRecognizer::warmUp(const QStringList& codes) {
    const QStringList models = modelsForCodes(codes);
    if (detector().isAvailable())
        warmUpLines(models);
    else
        bands_->warmUp(models);
}

void TwoStageTextRecognizer::warmUpLines(const QStringList& models) {
    // The reader starts beside the engines; each model's engine where line reading will want it.
    auto readerStarted = std::async(std::launch::async, [this] {
        if (NeuralLineReader* r = reader()) r->start();
    });
    std::vector<std::future<void>> started;
    // The first model on its workers, then each other family's first model on its own worker, as many
    // as stay started between screens; the rest start when a screen needs them.
    const int firstWorkers = std::min(pool_->size(), kFirstModelWorkers);
    const int home = RecognitionModels::homeWorker(models.front(), models, pool_->size());
    for (int k = 0; k < firstWorkers; ++k)
        started.push_back(pool_->run((home + k) % pool_->size(), models.front(), [](auto*) {}));
    int mb = firstWorkers * engineMb(models.front());
    const QStringList heads = RecognitionModels::familyHeads(models);
    for (qsizetype k = 1; k < heads.size(); ++k) {
        if (mb + engineMb(heads[k]) > kKeptEnginesMb) continue;
        mb += engineMb(heads[k]);
        started.push_back(pool_->run(RecognitionModels::homeWorker(heads[k], models, pool_->size()), heads[k], [](auto*) {}));
    }
    TesseractEnginePool::waitForAll(started);
    readerStarted.get();
}

TextRecognizer::Result TwoStageTextRecognizer::recognize(const QImage& image, const QStringList& codes) {
    if (image.isNull()) return {{}, QStringLiteral("no image"), {}};
    const QStringList models = modelsForCodes(codes);
    heapTrim_->begin();
    struct Ended {
        HeapTrim& trim;
        ~Ended() { trim.end(); }
    } ended{*heapTrim_};
    Result result = detector().isAvailable() ? recognizeByLines(image, models) : recognizeInBands(image, models);
    // Between screens only the list's first model, on as many workers as it starts on, and the most
    // recently used others stay started.
    pool_->trim(kKeptEnginesMb, [first = models.front()](const QString& languages) {
        return languages == first ? TesseractEnginePool::Worth{engineMb(languages), 0, kFirstModelWorkers}
                                  : TesseractEnginePool::Worth{engineMb(languages), 1};
    });
    return result;
}

TextRecognizer::Result TwoStageTextRecognizer::recognizeInBands(const QImage& image, const QStringList& models) {
    Result result;
    const auto lines = bands_->read(image, models, result.error);
    result.lineReaderFailure = QStringLiteral("no line detector: Tesseract reads whole bands");
    result.observations = LineMerge::observationsOf(lines, image.width(), image.height());
    return result;
}

std::map<QString, std::vector<int>> TwoStageTextRecognizer::readAheadWorkers(const QStringList& models) {
    // Where each is started: reading ahead starts no engine, which would put out one the screen may
    // want (a worker keeps two).
    std::map<QString, std::vector<int>> workers;
    const std::vector<std::vector<QString>> started = pool_->startedOnEachWorker();
    for (const QString& m : models)
        for (int w = 0; w < int(started.size()); ++w)
            if (std::find(started[std::size_t(w)].begin(), started[std::size_t(w)].end(), m) != started[std::size_t(w)].end())
                workers[m].push_back(w);
    return workers;
}

// Each reason once, not once a screen: a worker that keeps failing the same way would fill the console.
void TwoStageTextRecognizer::sayReaderFailure(const QString& why) {
    std::lock_guard lock(saidMutex_);
    if (why == saidReaderFailure_) return;
    saidReaderFailure_ = why;
    consoleLine(QStringLiteral("text recognition: %1; Tesseract reads every line").arg(why));
}

TextRecognizer::Result TwoStageTextRecognizer::recognizeByLines(const QImage& image, const QStringList& models) {
    StageClock clock;
    // The grey picture and its ink are made while the lines are found (the grey in bands on a thread
    // of its own: Qt converts a large picture on its shared threads, which the window's paints wait
    // on too).
    const std::shared_future<QImage> grayLater = std::async(std::launch::async, [&image] { return toGray(image); }).share();
    auto inkLater = std::async(std::launch::async, [grayLater] { return InkImages::normalisedInk(grayLater.get()); });
    // The reader's worker, when not running yet, starts while the lines are found.
    NeuralLineReader* neural = reader();
    auto readerStarted = std::async(std::launch::async, [neural] { return neural && neural->start(); });
    std::vector<LineJob> jobs;
    for (const QRect& box : detector().detect(image)) jobs.emplace_back(box);
    // A window's frame or a rule beside a line is no letter: the reader, the boxes and the cover see
    // the picture without it. Initials on an avatar's disc are read without the disc's rim around them.
    std::vector<FrameLines::Rule> rules;
    std::vector<QRect> discs;
    const QImage gray = withoutFramesAndRims(grayLater.get(), jobs, rules, discs);
    for (LineJob& job : jobs) job.area = LineImage::toPictureEdges(gray, job.area);
    clock.mark("detect");
    // Tall lines' ink is made again while the reader reads.
    const std::shared_future<QImage> linesInked = std::async(std::launch::async, [&inkLater, &gray, &jobs, &rules, &discs] {
        return inkOfLines(inkLater.get(), gray, rules, discs, jobs);
    }).share();

    // Lines the neural reading leaves in the first model's script are read by it at once, on the
    // workers holding it, while the reader reads the others; and where that reading is doubtful, by
    // the models a screen of the first model's language would ask next.
    const QStringList heads = RecognitionModels::familyHeads(models);
    TesseractReadAhead ahead(*pool_, linesInked, readAheadWorkers(models));
    // A screen showing ideographs on two lines is seldom in a Latin first model's language: its reading
    // ahead stops there, and leaves the workers to the family vote.
    int ideographLines = 0;
    // Once the lines read so far tell the screen's likely language (ScreenLanguageVote::likelyLanguage),
    // the lines its model will read go to it too, where it is started.
    LikelyReadAhead likely(ahead, models, heads);
    const auto readAhead = [&](std::size_t i, const NeuralLineReader::Reading& reading) {
        LineJob job(jobs[i].area);
        job.neural = resolved(LineImage::shifted(reading, -LineImage::readerLead(gray, job.area)));
        if (job.showsIdeographs() && ++ideographLines == kIdeographLinesToStop &&
            RecognitionModels::profileOf(models.front()).plainLetters)
            ahead.stop(models.front());
        const bool stands = neuralReadingStands(job, models);
        likely.add(i, job, stands);
        if (stands || !ScreenLanguageVote::scriptAllows(job, models.front())) return;
        ahead.read(i, job.area, models.front(), [job, heads](const ModelReading& first) {
            // Whether the screen holds ideographs is not known yet: Han models only for lines showing them.
            return TesseractStage::othersForDoubtfulLine(job, first.line, heads.mid(1), false);
        });
    };
    std::optional<std::vector<NeuralLineReader::Reading>> readings;
    if (readerStarted.get() && !jobs.empty()) {
        std::vector<QImage> crops(jobs.size());
        inParallel(jobs.size(), kCropThreads, [&](std::size_t i) { crops[i] = LineImage::readerImage(gray, jobs[i].area); });
        readings = neural->read(crops, readAhead);
        // The reader saw the paper laid before a line at the picture's edge.
        for (std::size_t i = 0; readings && i < jobs.size(); ++i)
            (*readings)[i] = LineImage::shifted((*readings)[i], -LineImage::readerLead(gray, jobs[i].area));
    }
    QString readerFailure;
    if (!readings && !jobs.empty()) {
        readerFailure = readerFailureOf(neural);
        sayReaderFailure(readerFailure);
    }
    clock.mark("neural");
    const QImage ink = linesInked.get();
    clock.mark("ink");
    if (readings) settleByNeuralReading(jobs, *readings, models, ink);
    clock.count(jobs);
    TesseractStage(*pool_, models, ink, &ahead).run(jobs);
    clock.mark("tesseract");
    // Initials are capitals: in scripts whose small letters are its capitals made smaller ("од" for
    // "ОД"), a disc's two letters show no size to tell them by.
    for (LineJob& job : jobs)
        if (job.onDisc)
            for (RecognizedWord& w : job.line.words) DiscLetters::asInitials(w);
    clock.trace(jobs);

    std::vector<RecognizedLine> lines = LineMerge::linesOf(jobs, ink);
    clock.mark("merge");
    IdeographCells::align(lines, gray);
    clock.mark("cells");
    InkCover::coverWords(lines, gray);
    clock.mark("cover");
    return {LineMerge::observationsOf(lines, image.width(), image.height()), {}, readerFailure};
}

}  // namespace platform
