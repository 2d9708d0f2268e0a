#pragma once

#include "TextRecognizer.h"

#include <QRect>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

namespace platform {

class TesseractEnginePool;

// Text recognition on Tesseract 5 (LSTM engine; the models Debian ships are the fast ones).
//
// Speed: the engines live on recognition workers (one thread per core, up to eight), started once
// and kept warm. A screenshot is cut into horizontal bands at blank rows and the bands are read in
// parallel; a word never straddles a cut, so the merge is a plain concatenation in band order. A
// band whose mean is dark is inverted first (Tesseract reads dark text on light best).
//
// Languages: codes map to models through the language table, duplicates dropped, models that aren't
// installed skipped with one console line, and "eng" when nothing is left. Every model in one engine
// would cost seconds and hundreds of MB per image, so the list is read in two passes that keep its
// priority order:
//   1. every band with the first language's model alone;
//   2. only lines the first pass doubts are read again, each as a single line:
//      - a line with an unsure word, by the first language's whole script group
//        ("eng+fra+deu+..."; Tesseract consults the later models only for words the first can't read);
//      - a line the first pass reads badly as a whole, also by every other script's group
//        (Chinese, Japanese, Korean, Cyrillic, Thai).
//   A re-reading replaces the first only when its confidence is clearly higher, so an earlier
//   language wins every close call. The models of pass 2 each live in one engine on one worker.
class TesseractTextRecognizer final : public TextRecognizer {
public:
    // `workers` <= 0: one per core, at most eight.
    explicit TesseractTextRecognizer(int workers = 0);
    ~TesseractTextRecognizer() override;

    Result recognize(const QImage& image, const QStringList& codes) override;

    // Starts the engines `codes` need, so the first image doesn't pay for it. Blocks; any thread.
    void warmUp(const QStringList& codes);

    // The installed models for `codes`, in priority order, as recognition will use them.
    QStringList modelsForCodes(const QStringList& codes);
    // Every installed model ("eng", "chi_sim", ...).
    QStringList installedModels();

    // Blank-row cuts for a grey image, so that about `bands` bands come out; exposed for tests.
    static std::vector<int> bandCuts(const QImage& gray, int bands);

private:
    struct Plan;
    Plan planFor(const QStringList& models) const;

    std::unique_ptr<TesseractEnginePool> pool_;
    std::mutex installedMutex_;
    std::optional<QStringList> installed_;
};

}  // namespace platform
