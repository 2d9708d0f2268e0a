#pragma once

#include "ModelAlphabet.h"

#include <QImage>
#include <QJsonObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace platform {

// Reads text-line images with the neural line recogniser (Chinese and plain Latin letters, digits
// and signs), and gives the line detector its text probability map. The models run in ONNX Runtime,
// which has no C++ package on our platform, so they run in a small Node worker started once and fed
// over a socket; lines of similar width go as one batch. One caller at a time. A worker that dies or misses its deadline is stopped and started again on a
// later read, after a pause that doubles with each failure in a row; a worker that keeps dying is
// started at most a few times a minute. A read that fails hands its lines back to Tesseract.
class NeuralLineReader {
public:
    struct Reading {
        QString text;
        // Per character of `text` (one UTF-16 unit or a pair): its centre along the line image's
        // width in that image's pixels, and the model's probability for it.
        std::vector<double> centres;
        std::vector<double> probabilities;
        // Per character, the runner-up the reader saw in its place (empty when none) and its
        // probability; it tells look-alikes apart ("0" and "O") where the word's other letters can.
        struct Second {
            QString text;
            double probability = 0;
        };
        std::vector<Second> seconds;
        double step = 0;  // width of one output column, in line-image pixels
        // The characters the reader has classes for: one it has none for is lost from `text`, or
        // read as a look-alike. None when the worker did not say.
        std::shared_ptr<const ModelAlphabet> alphabet;

        double meanProbability() const;
        double minProbability() const;
    };

    static constexpr int kHeight = 48;  // the model's line height
    // The widest piece of a line read in one run, in the model's pixels: wider lines (a terminal's)
    // are cut at their widest blanks, the pieces read in parallel and joined. A run's buffers grow
    // with its width and stay with its reading thread.
    static constexpr int kPieceWidth = 1024;
    static constexpr int kAnswerDeadlineMs = 5000;
    static constexpr int kMaxStartsPerMinute = 4;

    // `dataFolder` holds node_modules/ with the runtime and the model; `script` is the worker.
    NeuralLineReader(QString node, QString script, QString dataFolder);
    ~NeuralLineReader();
    NeuralLineReader(const NeuralLineReader&) = delete;
    NeuralLineReader& operator=(const NeuralLineReader&) = delete;

    // Starts the worker unless it runs; false when it can't (no Node, no runtime, no model).
    bool start();
    // Why the worker last failed to start or to answer: the last error line it wrote, or what kept it
    // from starting; empty once it has answered since.
    QString lastFailure();
    // Called with each line's reading as soon as the worker has read all of it (on the reading
    // thread, in no set order, while other lines are still being read).
    using LineRead = std::function<void(std::size_t line, const Reading& reading)>;
    // One reading per line, in order; nullopt when the worker is missing, fails or is late (lines
    // already handed to `lineRead` are right all the same).
    std::optional<std::vector<Reading>> read(const std::vector<QImage>& lines, const LineRead& lineRead = {});
    // The line detector's text probability for each pixel of `input` (its sides multiples of 32, at
    // most kMaxMapSide) as gray levels 0..255, the size of `input`. A null image when the worker is
    // missing, fails, is late or has no detector.
    QImage probabilityMap(const QImage& input);
    static constexpr int kMaxMapSide = 4096;

    // Where a line image of the model's height is cut into pieces at most `maxWidth` wide: the
    // middle of the widest blank near each even cut, and that blank's width. Exposed for tests.
    struct Cut {
        int x = 0;
        int blank = 0;
    };
    static std::vector<Cut> pieceCuts(const QImage& line, int maxWidth);

    // Test seams: a steady clock in milliseconds, and how long the worker may take over one batch of
    // lines (one clock for a read's batches together; a stopped or dripping worker would otherwise
    // hold a recognition for good).
    std::function<qint64()> clock;
    int answerDeadlineMs = kAnswerDeadlineMs;

private:
    bool startLocked();
    bool spawnLocked();
    void stopLocked();
    // Stops the worker and keeps why: `what` happened, and the reason it wrote (the recogniser says it).
    void failedLocked(const QString& what);
    void answeredLocked();
    void takeErrors(bool untilClosed);
    bool sendAll(const QByteArray& bytes);
    std::optional<QByteArray> readLine(qint64 deadline, qsizetype& budget);
    std::optional<QByteArray> readBytes(qsizetype count, qint64 deadline);
    bool fill(qint64 deadline);
    static std::optional<Reading> readingOf(const QJsonObject& answer, int sentWidth);
    // Reads `scaled` into `out` (its size), calling `pieceRead` with each piece's index as it comes.
    // A piece `alone` goes in a request of its own.
    bool exchange(const std::vector<QImage>& scaled, const std::vector<bool>& alone, std::vector<Reading>& out,
                  const std::function<void(std::size_t piece)>& pieceRead);
    std::optional<QImage> exchangeMap(const QImage& rgb);

    QString node_, script_, dataFolder_;
    std::mutex mutex_;
    int input_ = -1;   // the worker's standard input
    int socket_ = -1;  // its standard output
    int errors_ = -1;  // its standard error, kept for the reason it gives when it fails
    pid_t pid_ = -1;
    QByteArray buffered_;
    QByteArray errorTail_;  // the end of what it wrote to its standard error
    QString lastFailure_;
    std::shared_ptr<const ModelAlphabet> alphabet_;  // as the worker last said
    unsigned nextId_ = 1;
    std::deque<qint64> startTimes_;  // within the last minute
    qint64 backOffMs_ = 0;
    qint64 nextStartAt_ = 0;
};

}  // namespace platform
