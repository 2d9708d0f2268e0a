#pragma once

#include "LineJob.h"

#include <QImage>
#include <QStringList>

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

class TesseractEnginePool;

// Reads detected lines with Tesseract models on the engine pool, one task a (line, model) pair, and
// counts each reading against the model's dictionary. A model's engine lives on one worker (the
// model's place in the list), so a rarely used model starts once.
class TesseractLineReader {
public:
    using Task = std::pair<std::size_t, QString>;  // a job's index, a model

    // `models`: the list in priority order; `ink`: the screen, dark text on white.
    TesseractLineReader(TesseractEnginePool& pool, QStringList models, const QImage& ink);

    // Each task's line read by its model into the job's readings. `spread`: a model's lines go over
    // as many workers as its engines' weight allows (the screen's language).
    void read(std::vector<LineJob>& jobs, std::vector<Task> tasks, bool spread);
    // The letters of `words` in words of `model`'s dictionary.
    SpelledLetters spell(const QString& model, const QStringList& words);

    // The workers `lines` lines of a model are spread over, out of the `window` workers from its
    // `home` on (of `workers`): those `holding` its engine already, and others only as far as the
    // lines repay starting an engine there.
    static std::vector<int> spreadWorkers(int home, int window, int workers, const std::vector<int>& holding,
                                          std::size_t lines);

private:
    int homeOf(const QString& model) const;
    // The workers a model's lines go to: its home alone unless `spread`.
    std::vector<int> workersFor(const QString& model, std::size_t lines, bool spread);

    TesseractEnginePool& pool_;
    QStringList models_;
    const QImage& ink_;
};

}  // namespace platform
