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

    // Each task's line read by its model into the job's readings, a model's lines over the workers
    // already holding its engine. `spread`: over as many workers as its engines' weight allows too,
    // starting it where its lines repay the start (the screen's language); else on its home when no
    // worker holds it.
    void read(std::vector<LineJob>& jobs, std::vector<Task> tasks, bool spread);
    // Starts `model`'s engine on the workers `lines` of its lines would be spread over, without
    // waiting: the engines start while the workers' other work runs.
    void prestart(const QString& model, std::size_t lines);
    // The letters of `words` in words of `model`'s dictionary.
    SpelledLetters spell(const QString& model, const QStringList& words);

    // The workers `lines` lines of a model are spread over, out of the `window` workers from its
    // `home` on (of `workers`): those `holding` its engine already, and others only as far as the
    // lines repay starting an engine there.
    static std::vector<int> spreadWorkers(int home, int window, int workers, const std::vector<int>& holding,
                                          std::size_t lines);

private:
    int homeOf(const QString& model) const;
    // The workers holding the model's engine, or its home when none does.
    std::vector<int> warmWorkersOf(const QString& model);
    // The workers a model's lines go to: those holding its engine (or its home) unless `spread`.
    std::vector<int> workersFor(const QString& model, std::size_t lines, bool spread);

    TesseractEnginePool& pool_;
    QStringList models_;
    const QImage& ink_;
};

}  // namespace platform
