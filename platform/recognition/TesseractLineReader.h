#pragma once

#include "LineJob.h"

#include <QImage>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace platform {

class TesseractEnginePool;

// A line as one model reads it, and its letters counted against the model's dictionary.
struct ModelReading {
    RecognizedLine line;
    SpelledLetters spelled;
};

// Lines read by models before the Tesseract stage asks for them: while the neural reader still
// reads a screen's other lines, the lines it has left go to the list's first model, whose engines
// wait started, and from there to the models the stage would ask next. The stage then takes these
// readings instead of reading those lines again. Thread-safe.
class TesseractReadAhead {
public:
    // The models to read the line by next, given a model's reading of it.
    using Next = std::function<QStringList(const ModelReading& reading)>;

    // `ink` (the screen, dark text on white) may still be in the making; `workers`: where each model
    // reads (a model without workers is not read ahead).
    TesseractReadAhead(TesseractEnginePool& pool, std::shared_future<QImage> ink,
                       std::map<QString, std::vector<int>> workers);
    ~TesseractReadAhead();  // waits for the readings still running
    TesseractReadAhead(const TesseractReadAhead&) = delete;
    TesseractReadAhead& operator=(const TesseractReadAhead&) = delete;

    void read(std::size_t job, const QRect& area, const QString& model, Next next = {});
    // Whether the line is read or being read by the model. Once a reading is taken, the models it
    // leads to are known here too.
    bool has(std::size_t job, const QString& model) const;
    // The reading, once it is done; a line's reading can be taken once.
    ModelReading take(std::size_t job, const QString& model);
    // Reads nothing more: the lines not begun are left to the stage at once (the screen turned out in
    // another language, and the workers are wanted for its lines); those being read are finished.
    void stop();
    // The same for `model`'s readings only.
    void stop(const QString& model);
    // Reads nothing more, and leaves the lines not begun to the stage, but for `kept`'s: the screen's
    // likely model reads on where it was given them.
    void stopAllBut(const QString& kept);

private:
    using Key = std::pair<std::size_t, QString>;
    // A reading's state, under `mutex_`: a reading not begun when stopped is dropped.
    struct Progress {
        bool begun = false;
        bool dropped = false;
    };
    struct Entry {
        std::shared_future<ModelReading> reading;
        std::shared_ptr<Progress> progress;
    };
    TesseractEnginePool& pool_;
    std::shared_future<QImage> ink_;
    const std::map<QString, std::vector<int>> workers_;
    mutable std::mutex mutex_;
    std::map<QString, std::size_t> next_;  // by model: its next worker
    std::set<QString> stoppedModels_;
    std::map<Key, Entry> readings_;
    std::vector<std::shared_future<ModelReading>> all_;  // dropped ones too: their jobs use this object
    bool stopped_ = false;
};

// Reads detected lines with Tesseract models on the engine pool, one task a (line, model) pair, and
// counts each reading against the model's dictionary. A model's engine lives on one worker (the
// model's place in the list), so a rarely used model starts once.
class TesseractLineReader {
public:
    using Task = std::pair<std::size_t, QString>;  // a job's index, a model

    // `models`: the list in priority order; `ink`: the screen, dark text on white; `ahead`: lines read
    // already, or null.
    TesseractLineReader(TesseractEnginePool& pool, QStringList models, const QImage& ink,
                        TesseractReadAhead* ahead = nullptr);

    // The words of `line` whose blank before them is narrower than `gap` joined to the word before:
    // the Korean model often parts a word's syllable blocks, and the Thai one reads each letter as a
    // word of its own ("ก า ร" for "การ"), where the screen leaves no blank.
    static void joinCloserThan(RecognizedLine& line, double gap);

    // A Thai model's `word` as the screen writes it: SARA AM, which the model writes as NIKHAHIT and
    // SARA AA ("คําสั่ง" for "คำสั่ง"), a tone mark at times between them; and without the quote mark it
    // reads a tall letter's hook as ("'ไทย" for "ไทย").
    static void asThaiIsWritten(RecognizedWord& word);

    // One line, `area` of `ink`, read by `engine` (of `model`).
    static ModelReading readLine(tesseract::TessBaseAPI* engine, const QString& model, const QImage& ink, const QRect& area);

    // Each task's line read by its model into the job's readings, over the workers `plan` places
    // them on. `guesses`: readings the stage will likely ask for next, read in the same batch where
    // workers are free once the tasks are placed; each waits here until a later call asks for it
    // (then it is taken as it is) and none reaches a job unasked, so a wrong guess costs time only.
    // Guesses are made only where the pool has workers to spare for them (`guessesPay`).
    void read(std::vector<LineJob>& jobs, std::vector<Task> tasks, std::vector<Task> guesses = {});
    bool guessesPay() const;
    // Starts `model`'s engine on the workers `lines` of its lines would be spread over, without
    // waiting: the engines start while the workers' other work runs.
    void prestart(const QString& model, std::size_t lines);
    // Lines not yet read ahead are left to be read here (see TesseractReadAhead::stop), but for those
    // of `kept`.
    void stopReadingAhead(const QString& kept = {});
    // The letters of `words` in words of `model`'s dictionary.
    SpelledLetters spell(const QString& model, const QStringList& words);

    // The workers `lines` lines of a model are spread over, out of the `window` workers from its
    // `home` on (of `workers`): those `holding` its engine already, and others only as far as the
    // lines repay starting an engine there.
    static std::vector<int> spreadWorkers(int home, int window, int workers, const std::vector<int>& holding,
                                          std::size_t lines);

    // A reading as `plan` sees it: its model, and about how long it takes.
    struct PlannedReading {
        QString model;
        double ms = 0;
    };
    // The worker of each of a batch's readings (given in the order they run), so that the batch ends
    // soonest: a reading waits for those placed before it on its worker, and a worker without the
    // model's engine starts it first (the more engines the batch starts, the slower each), putting
    // out its least recently used ones where they don't fit beside it (they may be wanted again). A
    // worker takes only as many of the batch's models as it keeps together, so none is put out and
    // started again within the batch. A Chinese or Japanese model, four alphabets' memory, reads only
    // where it is started, or at its home. `held`: each worker's engines, most recently used first.
    // `busy`: how long each worker's work given before takes yet (none by default).
    static std::vector<int> plan(const std::vector<PlannedReading>& readings, std::vector<std::vector<QString>> held,
                                 const std::function<int(const QString& model)>& homeOf, std::vector<double> busy = {});
    // About how long a model takes to read a line of `area`.
    static double readingMs(const QRect& area);

private:
    int homeOf(const QString& model) const;

    TesseractEnginePool& pool_;
    QStringList models_;
    const QImage& ink_;
    TesseractReadAhead* ahead_;
    std::map<Task, ModelReading> guessed_;  // read on a guess, not asked for yet
};

}  // namespace platform
