#pragma once

#include "TextRecognizer.h"

#include <QRect>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {

class NeuralLineReader;
class TesseractEnginePool;
class TextLineDetector;

// Text recognition in two stages where the line models are installed (scripts/install-deps):
//   1. detect lines: a neural line detector (TextLineDetector) finds every text line, titles,
//      badge digits and status-bar times included, which page-layout analysis misses;
//   2. choose a reader per line: the neural line reader (NeuralLineReader, a Node worker) reads
//      every line once; Chinese and plain Latin lines it reads surely keep its reading
//      (LineReaderChoice); the rest go to Tesseract. The screen's script is told by the longest
//      such lines read by each script's first model, its language by that script's models (the
//      one whose reading spells most words its dictionary knows), and each line is read in it
//      (another script's reading wins only clearly). The neural reader gets each line normalised
//      against the line's own background. Where the screen's
//      language has letters the neural reader lacks (accents, Hangul, kana), its sure lines are
//      read again and a sure reading with such letters replaces them;
//   3. merge: words with boxes hugging their ink (LineLayout), one observation per line.
// Without the worker, Tesseract reads every line (said once on the console); without the
// detector, the band reading below is used.
//
// Band reading, on Tesseract 5 alone (LSTM engine; the models Debian ships are the fast ones).
//
// Speed: the engines live on recognition workers (one thread per core, up to six), started once
// and kept warm; a TessBaseAPI is not thread-safe, so each worker owns its own. A screenshot is cut
// into horizontal bands at blank rows and the bands are read in parallel; a word never straddles a
// cut, so the merge is a plain concatenation in band order. Before reading, each band's ink is
// normalised to dark on white against its local background, which inverts a dark screenshot and
// also light text on coloured bubbles, where one global threshold would fail.
//
// Languages: codes map to models through the language table, duplicates dropped, models that aren't
// installed skipped with one console line, and "eng" when nothing is left. One engine with every
// model of the default list costs about 4 s and 300 MB per screenshot, so the list is read in two
// passes that keep its priority order:
//   1. every band with the first language's model alone;
//   2. only the lines that pass doubts are read again, each as a single line, and only where they
//      hold at least five letters or digits (a misread icon doesn't):
//      - a line with an unsure word of three letters or more, by each other model of the first
//        language's script (French, German, ... after English);
//      - a line read badly as a whole, or whose words have capitals or digits inside (another
//        alphabet read by a Latin model: "6unetTbl"), by the first model of every other script
//        family (Cyrillic, Chinese simplified, Chinese traditional, Japanese, Korean, Thai); where
//        one wins, by the rest of its family (Ukrainian after Russian).
//   A re-reading replaces the first only when it is confident and beats it by a margin, so an
//   earlier language wins every close call. Each pass-2 model has one engine on one worker, which
//   keeps memory near that of the models themselves (under 500 MB for the default list). On phone
//   screenshots in English the default list costs about twice English alone; Cyrillic and Japanese
//   lines are read by their own models.
// Not chosen: every model in pass 1 (seconds per image), one engine with the whole Latin group on
// every worker (too much memory), and Tesseract's script detector on single lines (unreliable for
// Japanese).
class TesseractTextRecognizer final : public TextRecognizer {
public:
    // `workers` <= 0: one per core, at most six.
    explicit TesseractTextRecognizer(int workers = 0);
    ~TesseractTextRecognizer() override;

    Result recognize(const QImage& image, const QStringList& codes) override;

    // Starts the engines `codes` need, so the first image doesn't pay for it. Blocks; any thread.
    void warmUp(const QStringList& codes);

    // The installed models for `codes`, in priority order, as recognition will use them.
    QStringList modelsForCodes(const QStringList& codes);
    // Every installed model ("eng", "chi_sim", ...).
    QStringList installedModels() override;
    // Test seam: behave as if only `models` were installed.
    void overrideInstalledModels(const QStringList& models);

    // The Tesseract engines started now, by model, over all workers.
    std::map<QString, int> startedEngines();

    // Blank-row cuts for a grey image, so that about `bands` bands come out; exposed for tests.
    static std::vector<int> bandCuts(const QImage& gray, int bands);

private:
    struct Plan;
    struct LineJob;
    Plan planFor(const QStringList& models) const;
    TextLineDetector& detector();
    NeuralLineReader* reader();
    Result recognizeByLines(const QImage& image, const QStringList& models);
    Result recognizeInBands(const QImage& image, const QStringList& models);
    void readWithTesseract(std::vector<LineJob>& jobs, const QImage& ink, const QStringList& models);

    std::unique_ptr<TesseractEnginePool> pool_;
    std::once_flag detectorOnce_, readerOnce_, readerMissingOnce_;
    std::unique_ptr<TextLineDetector> detector_;
    std::unique_ptr<NeuralLineReader> reader_;
    std::mutex installedMutex_;
    std::optional<QStringList> installed_;
};

}  // namespace platform
