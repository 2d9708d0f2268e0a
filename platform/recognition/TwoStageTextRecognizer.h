#pragma once

#include "platform/TextRecognizer.h"

#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {

class BandReader;
class HeapTrim;
class NeuralLineReader;
class TesseractEnginePool;
class TextLineDetector;

// Text recognition in two stages where the line models are installed (scripts/install-deps):
//   1. detect lines: a neural line detector (TextLineDetector, run on the reader's worker, or on
//      OpenCV without it) finds every text line, titles, badge digits and status-bar times
//      included, which page-layout analysis misses;
//   2. read each line: the neural line reader (NeuralLineReader, a Node worker) reads every line
//      once, on the line's own background; Chinese and plain Latin lines it reads surely keep its
//      reading (LineReaderChoice). Tesseract reads the rest (TesseractStage) in the screen's
//      language (ScreenLanguageVote), and each line's reading is judged (LineJudge);
//   3. merge: words with boxes hugging their ink (LineLayout), one observation per line (LineMerge).
// Without the worker, OpenCV finds the lines and Tesseract reads every one (said once on the
// console); without the detector, Tesseract alone reads the screen in bands (BandReader).
//
// Speed: the Tesseract engines live on recognition workers (one thread per core, up to six), started
// once and kept warm; a TessBaseAPI is not thread-safe, so each worker owns its own. Between screens
// only the list's first model and the most recently used others stay started, and the heap they
// freed stays, within a bound, until recognition rests (HeapTrim).
//
// Languages: codes map to models through the language table, duplicates dropped, models that aren't
// installed skipped with one console line, and the fallback model when nothing is left.
class TwoStageTextRecognizer final : public TextRecognizer {
public:
    // `workers` <= 0: one per core, at most six.
    explicit TwoStageTextRecognizer(int workers = 0);
    ~TwoStageTextRecognizer() override;

    Result recognize(const QImage& image, const QStringList& codes) override;

    // Starts the engines `codes` need, so the first image doesn't pay for it. Blocks; any thread.
    void warmUp(const QStringList& codes);

    // The installed models for `codes`, in priority order, as recognition will use them.
    QStringList modelsForCodes(const QStringList& codes);
    // Every installed model that reads text, by Tesseract's names.
    QStringList installedModels() override;
    // Tesseract's models folder.
    QString modelsFolder() override;
    // Test seam: behave as if only `models` were installed.
    void overrideInstalledModels(const QStringList& models);

    // The Tesseract engines started now, by model, over all workers.
    std::map<QString, int> startedEngines();

private:
    TextLineDetector& detector();
    NeuralLineReader* reader();
    void warmUpLines(const QStringList& models);
    Result recognizeByLines(const QImage& image, const QStringList& models);
    // Where each family's first model reads lines ahead of the Tesseract stage.
    std::map<QString, std::vector<int>> readAheadWorkers(const QStringList& models);
    Result recognizeInBands(const QImage& image, const QStringList& models);
    void sayReaderFailure(const QString& why);

    std::unique_ptr<TesseractEnginePool> pool_;
    std::unique_ptr<HeapTrim> heapTrim_;
    std::unique_ptr<BandReader> bands_;
    std::once_flag detectorOnce_, readerOnce_;
    std::unique_ptr<TextLineDetector> detector_;
    std::unique_ptr<NeuralLineReader> reader_;
    std::mutex installedMutex_;
    std::optional<QStringList> installed_;
    std::mutex saidMutex_;
    QString saidReaderFailure_;  // the last reason the console was told the line reader read nothing
};

}  // namespace platform
