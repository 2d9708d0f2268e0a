#include "TextRecognizer.h"

#include "WorkerPools.h"
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace platform {
namespace {
// A pool of its own so recognition never waits behind, or starves, other background work.
QThreadPool& recognitionDispatch() { return workerPool("recognition", 2); }
}  // namespace

QFuture<TextRecognizer::Result> TextRecognizer::recognizeInBackground(const QImage& image,
                                                                     const QStringList& codes) {
    return QtConcurrent::run(&recognitionDispatch(), [this, image, codes] {
        lowerThisThreadsPriority();
        return recognize(image, codes);
    });
}

void TextRecognizer::recognizeAsync(const QImage& image, const QStringList& codes, QObject* context, Done done) {
    QPointer<QObject> guard(context);
    recognitionDispatch().start([this, image, codes, guard, done = std::move(done)]() mutable {
        lowerThisThreadsPriority();
        Result result = recognize(image, codes);
        // Queued to the application object, which lives on the main thread; the context is checked
        // there, where it can't die under us.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done = std::move(done), result = std::move(result)]() mutable {
                if (guard) done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

QRectF imageRectForNormalizedRect(const QRectF& normalized, int width, int height) {
    return {normalized.x() * width, normalized.y() * height, normalized.width() * width,
            normalized.height() * height};
}

}  // namespace platform
