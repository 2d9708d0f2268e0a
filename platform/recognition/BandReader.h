#pragma once

#include "RecognizedLine.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

class TesseractEnginePool;

// The fallback without the line detector: Tesseract alone reads the screen in bands.
//
// A screenshot is cut into horizontal bands at blank rows and the bands are read in parallel; a word
// never straddles a cut, so the merge is a plain concatenation in band order. Before reading, each
// band's ink is normalised to dark on white against its local background.
//
// One engine with every model of the default list costs about 4 s and 300 MB per screenshot, so the
// list is read in two passes that keep its priority order:
//   1. every band with the first language's model alone;
//   2. only the lines that pass doubts are read again, each as a single line, and only where they
//      hold at least five letters or digits (a misread icon doesn't):
//      - a line with an unsure word of three letters or more, by each other model of the first
//        language's script (French, German, ... after English);
//      - a line read badly as a whole, or whose words have capitals or digits inside (another
//        alphabet read by a Latin model: "6unetTbl"), by the first model of every other family;
//        where one wins, by the rest of its family (Ukrainian after Russian).
//   A re-reading replaces the first only when it is confident and beats it by a margin, so an
//   earlier language wins every close call. Each pass-2 model has one engine on one worker.
class BandReader {
public:
    explicit BandReader(TesseractEnginePool& pool);

    // The lines of `image`, read with `models` (priority order); empty with `error` set when the first
    // model can't start.
    std::vector<RecognizedLine> read(const QImage& image, const QStringList& models, QString& error);
    // Starts the engines `models` need: the first on every worker, each other on its own.
    void warmUp(const QStringList& models);

    // Blank-row cuts for a grey image, so that about `bands` bands come out.
    static std::vector<int> bandCuts(const QImage& gray, int bands);

private:
    struct Plan;
    struct Retry;
    Plan planFor(const QStringList& models) const;
    std::vector<RecognizedLine> readBands(const QImage& gray, const QString& model, bool& engineMissing);
    void runAll(std::vector<Retry>& retries, const std::vector<RecognizedLine>& lines, const QImage& gray,
                const QStringList& order);
    void reread(std::vector<RecognizedLine>& lines, const QImage& gray, const Plan& plan);

    TesseractEnginePool& pool_;
};

}  // namespace platform
