#pragma once

#include "TextObservation.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// On-device text recognition: an image in, one observation per text line out, in reading order.
// recognize() blocks and must never run on the main thread; the main thread uses recognizeAsync().
class TextRecognizer {
public:
    struct Result {
        std::vector<TextObservation> observations;
        QString error;  // empty on success
        // Why the neural line reader read none of this picture's lines, so Tesseract alone read them
        // (worse: Chinese as single characters, accents lost); empty when it read them.
        QString lineReaderFailure;
        bool ok() const { return error.isEmpty(); }
    };
    using Done = std::function<void(Result)>;

    TextRecognizer();
    virtual ~TextRecognizer();
    TextRecognizer(const TextRecognizer&) = delete;
    TextRecognizer& operator=(const TextRecognizer&) = delete;

    // `codes` are recognition-language codes ("en-US", "ja-JP", ...) in priority order.
    virtual Result recognize(const QImage& image, const QStringList& codes) = 0;

    // Every recognition model installed, by Tesseract's names; none for a recogniser without models.
    // May read the disk: not on the main thread.
    virtual QStringList installedModels() { return {}; }
    // The same on a worker; the future never blocks the caller.
    QFuture<QStringList> installedModelsInBackground();
    // The folder its models are installed in, to show the user; empty when it has none.
    virtual QString modelsFolder() { return {}; }

    // Runs recognize() on a background thread; the future never blocks the caller.
    QFuture<Result> recognizeInBackground(const QImage& image, const QStringList& codes);
    // As above, then calls `done` on the main thread, unless `context` is gone by then.
    void recognizeAsync(const QImage& image, const QStringList& codes, QObject* context, Done done);

    // Recognitions started by the two calls above that have not returned yet.
    int backgroundWork() const;

protected:
    // Blocks until every recognition this recogniser runs in the background has returned. The
    // background thread calls recognize() on this object, so a recogniser that can be destroyed
    // while the process goes on calls this first in its own destructor.
    void finishBackgroundWork();

private:
    struct Running;
    // Shared with the background tasks, which end their count after this object may be gone.
    std::shared_ptr<Running> running_;
};

// Scales a normalised rectangle to an image of width x height; the origin stays where it was.
QRectF imageRectForNormalizedRect(const QRectF& normalized, int width, int height);

}  // namespace platform
